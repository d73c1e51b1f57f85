// The article a detail pane last showed, which the Read or Extract after a dialog acts on,
// and the broadcasts that keep the Browse Index dialog's views in step.
#pragma once

#include <cstdint>

enum : uint16_t {
    cmExtract = 12,           // ends the Browse Index and Located Articles dialogs
    cmDepartmentFocused = 74, // InfoPtr: the focused department's first TTopicNode (or null)
    cmArticleFocused = 75,    // InfoLong: the focused topic's Key in its low 16 bits
};

// Written only while a pane draws an article's details; 0 until one has.
extern uint8_t SelectedDepartment;
extern uint8_t SelectedArticle;
