// Finding a group's views by type in a test.
#pragma once

#include <stdexcept>
#include <vector>

#include "framework/views/group.h"

// The group's n-th view of type T, in insertion order; a missing one fails the test (the
// exception ends it with a message).
template <class T> T& NthView(const fw::TGroup* group, int n = 0) {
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
