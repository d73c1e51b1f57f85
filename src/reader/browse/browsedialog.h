// The Browse Index dialog: the departments in one list, the focused department's topics in
// another, and a pane with the focused topic's author, date and length.
#pragma once

#include <cstdint>
#include <string>

#include "framework/views/dialog.h"
#include "framework/views/listviewer.h"
#include "reader/browse/browsetree.h"
#include "reader/browse/selection.h"

namespace fw {
class TScrollBar;
} // namespace fw

namespace reader {

// The departments of a browse tree; it owns the tree and frees it when destroyed.
class TDepartmentList : public fw::TListViewer {
  public:
    TDepartmentList(const fw::TRect& bounds, fw::TScrollBar* vScrollBar, TDeptNode* tree);
    ~TDepartmentList() override;

    void FocusItem(int item) override;
    std::string GetText(int item, int maxLen) override;

    TDeptNode* Tree;
};

// The topics of one department; the nodes belong to the department list's tree.
class TTopicList : public fw::TListViewer {
  public:
    TTopicList(const fw::TRect& bounds, fw::TScrollBar* vScrollBar, TTopicNode* topics);

    void HandleEvent(fw::TEvent& event) override;
    void FocusItem(int item) override;
    std::string GetText(int item, int maxLen) override;

    TTopicNode* Topics;
};

// Author, date and length of one article (Department or Article 0: blank rows). The article
// it is given is selected at once, so that a Read or Extract typed ahead acts on it.
class TArticleInfoPane : public fw::TView {
  public:
    TArticleInfoPane(const fw::TRect& bounds, TSelection& selection);
    ~TArticleInfoPane() override = default;

    void Draw() override;
    void HandleEvent(fw::TEvent& event) override;
    const fw::TPalette& GetPalette() const override;
    virtual void SetArticle(uint8_t department, uint8_t article);

    uint8_t Department = 0;
    uint8_t Article = 0;
    TSelection& Selection;
};

class TBrowseDialog : public fw::TDialog {
  public:
    // Takes a tree made by BuildDepartmentTree (null for an empty catalogue); the
    // department list owns it from here on. The selection belongs to the caller and outlives
    // the dialog.
    TBrowseDialog(TDeptNode* tree, TSelection& selection);

    TDepartmentList* DepartmentList;
    TSelection& Selection;
};

} // namespace reader
