// The reader's menu and status-line commands; the list dialogs' own are in browsecommands.h,
// the article windows' Find in findcommands.h, the framework's stay in the framework.
#pragma once

#include <cstdint>

#include "reader/archive/archivecommands.h"
#include "reader/articles/findcommands.h"
#include "reader/browse/browsecommands.h"

namespace reader {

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

} // namespace reader
