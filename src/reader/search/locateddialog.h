// The Located Articles dialog: the titles of the articles a search found, in the order found,
// and a pane showing where the focused one matched.
#pragma once

#include <cstdint>
#include <string>

#include "core/search/phrasesearch.h"
#include "framework/views/dialog.h"
#include "framework/views/listviewer.h"

namespace core {
struct TArticle;
} // namespace core
namespace fw {
class TProgram;
class TScrollBar;
} // namespace fw

namespace reader {

class TWindowSlots;

class TSelection;

// Where the hit at Index matched: a body hit's three context lines, or a note naming the
// field. Each row from its first non-space character, cut at the pane's width.
class TFoundInPane : public fw::TView {
  public:
    TFoundInPane(const fw::TRect& bounds, const core::THitList& hits);

    void Draw() override;
    const fw::TPalette& GetPalette() const override;

    int Index = 0;

  private:
    const core::THitList& Hits;
};

// The titles of the hits. Moving the focus selects the hit's article and shows it in the pane.
class TLocatedList : public fw::TListViewer {
  public:
    TLocatedList(const fw::TRect& bounds, fw::TScrollBar* vScrollBar, const core::THitList& hits,
                 TSelection& selection);

    void FocusItem(int item) override;
    std::string GetText(int item, int maxLen) override;

    TFoundInPane* Pane = nullptr;

  private:
    const core::THitList& Hits;
    TSelection& Selection;
};

class TLocatedDialog : public fw::TDialog {
  public:
    // The hits must outlive the dialog; the first one is focused and selected.
    TLocatedDialog(const core::THitList& hits, TSelection& selection);

    TLocatedList* List;
    TFoundInPane* Pane;
};

// Runs the dialog over the hits (at least one), frees them once it is destroyed, and then
// reads or extracts the selected article as the Browse Index does. The window Read opens
// marks the phrase (as typed) and, for a body hit, opens at the first line holding it.
void RunLocatedArticles(fw::TProgram& app, TWindowSlots& slots, const core::TCatalogue& catalogue,
                        core::THitList& hits, const std::string& phrase = {});

// Read of a found article of the catalogue: its window marks the phrase (as typed) and, for
// a body hit, opens at the first line holding it.
void ReadFoundArticle(fw::TProgram& app, TWindowSlots& slots, const core::TCatalogue& catalogue,
                      const core::TArticle& article, const std::string& phrase, bool bodyHit);

} // namespace reader
