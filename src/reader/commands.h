// Every command number of the reader: what menu items, status-line keys and buttons send, and
// the broadcasts that keep a dialog's views in step. Framework commands stay in the framework.
#pragma once

#include <cstdint>

#include "framework/commands.h"

enum : uint16_t {
    // Extract is the framework's cmYes because a dialog ends on it: the button closes the
    // dialog like Read (cmOK) and Done (cmCancel), and the operation acts afterwards.
    cmExtract = cmYes,
    cmDepartmentFocused = 74, // InfoPtr: the focused department's first TTopicNode (or null)
    cmArticleFocused = 75,    // InfoLong: the focused topic's Key in its low 16 bits

    cmBrowseIndex = 101,
    cmAbout = 102,
    cmSearch = 103,
    cmVideoBW = 104,
    cmVideoColor = 105,
    cmVideoBW50 = 106,
    cmVideoColor50 = 107,
    cmSaveOptions = 108,
    cmRetrieveOptions = 109,
    cmMouseOptions = 110,
    cmHeapInfo = 111,
    cmDeptStats = 112,
    cmMiscStats = 113,
    cmTile = 114,
    cmCascade = 115,
    cmWindowList = 116,
    cmIssueStats = 117,
    cmAuthorStats = 118,
};
