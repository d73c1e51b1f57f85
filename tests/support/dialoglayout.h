// Checks a dialog's views against its layout table: type, bounds and text, in insertion order.
#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/views/button.h"
#include "framework/views/frame.h"
#include "framework/views/group.h"
#include "framework/views/label.h"

// Compares a dialog's children, one by one, with a table written in the test. Frames are dropped
// first, so the table has no row for them. The counts must then match before types, bounds and
// texts are compared at equal positions.
struct TLayoutEntry {
    const char* Type; // typeid(...).name()
    fw::TRect Bounds;
    std::string Text; // a button's title or a label's text
};

inline void ExpectLayout(const fw::TGroup& dialog, const std::vector<TLayoutEntry>& entries) {
    std::vector<fw::TView*> views;
    for (fw::TView* v : dialog.Children())
        if (dynamic_cast<fw::TFrame*>(v) == nullptr) views.push_back(v);
    // A fatal check, since the loop indexes entries by the position in views. It leaves this
    // function only, not the calling test.
    ASSERT_EQ(views.size(), entries.size());
    for (size_t i = 0; i < views.size(); ++i) {
        const TLayoutEntry& e = entries[i];
        SCOPED_TRACE(i + 1);
        const fw::TView& view = *views[i];
        // The typeid of a reference names the object's real class, so a class derived from the
        // listed one does not match.
        EXPECT_STREQ(typeid(view).name(), e.Type);
        EXPECT_EQ(views[i]->GetBounds(), e.Bounds);
        if (auto* b = dynamic_cast<fw::TButton*>(views[i])) {
            EXPECT_EQ(b->Title, e.Text);
        } else if (auto* l = dynamic_cast<fw::TLabel*>(views[i])) {
            std::string text;
            l->GetText(text);
            EXPECT_EQ(text, e.Text);
        }
    }
}
