// Finding a group's views by type in a test.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/views/desktop.h"
#include "framework/views/group.h"
#include "framework/views/program.h"
#include "framework/views/statictext.h"

// The group's n-th view of type T, in insertion order; a missing one, or no group at all,
// fails the test (the exception ends it with a message).
template <class T> T& NthView(const fw::TGroup* group, int n = 0) {
    if (group == nullptr) throw std::logic_error("no group to find the view in");
    for (fw::TView* v : group->Children())
        if (auto* t = dynamic_cast<T*>(v); t != nullptr && n-- == 0) return *t;
    throw std::logic_error("the group has no such view");
}

// The group's views of type T, back to front.
template <class T> std::vector<T*> ViewsOf(const fw::TGroup* group) {
    std::vector<T*> views;
    for (fw::TView* v : group->Children())
        if (auto* t = dynamic_cast<T*>(v)) views.push_back(t);
    return views;
}

// The text of the box running on the program's desktop, as its static text holds it (""
// when none runs).
inline std::string DeskTopBoxText(const fw::TProgram& app) {
    auto* box = dynamic_cast<const fw::TGroup*>(app.DeskTop->Current);
    if (box == nullptr) return "";
    for (fw::TView* v : box->Children())
        if (auto* text = dynamic_cast<fw::TStaticText*>(v)) {
            std::string s;
            text->GetText(s);
            return s;
        }
    return "";
}
