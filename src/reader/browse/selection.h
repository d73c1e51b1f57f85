// TSelection: the department and article a dialog's panes have focused, which the Read or
// Extract after the dialog acts on, in the catalogue the dialog shows. The operation that
// runs the dialog owns it and hands it to the panes; they set it the moment the focus
// changes, whatever has been drawn.
#pragma once

#include <cstdint>

#include "core/catalogue/catalogue.h"

namespace reader {

class TSelection {
  public:
    explicit TSelection(const core::TCatalogue& catalogue) : Catalogue(catalogue) {}

    // Only a catalogued pair is taken: anything else leaves the selection as it was.
    void Select(uint8_t department, uint8_t article) {
        if (!Catalogue.IsCatalogued(department, article)) return;
        Department = department;
        Article = article;
    }

    uint8_t SelectedDepartment() const { return Department; }
    uint8_t SelectedArticle() const { return Article; }
    bool HasArticle() const { return Catalogue.IsCatalogued(Department, Article); }
    // The selected article; only while HasArticle().
    const core::TArticle& SelectedEntry() const {
        return Catalogue.Department(Department).Article(Article);
    }

    const core::TCatalogue& Catalogue;

  private:
    uint8_t Department = 0; // 0: nothing selected yet
    uint8_t Article = 0;
};

} // namespace reader
