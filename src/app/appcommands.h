// The reader's own commands; every menu item and status-line key becomes one of these or a
// framework command.
#pragma once

#include <cstdint>

enum : uint16_t {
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
