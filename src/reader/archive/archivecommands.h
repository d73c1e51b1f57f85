// The commands of archive mode: the Magazines list, the search of every magazine and the
// statistics over every magazine. Only an application over an archive issues them.
#pragma once

#include <cstdint>

#include "framework/views/commands.h"

namespace reader {

enum : uint16_t {
    cmMagazines = 130,
    cmSearchAll = 131,
    cmArchiveMiscStats = 132,
    cmArchiveDeptStats = 133,
    cmArchiveIssueStats = 134,
    cmArchiveAuthorStats = 135,
    // The Magazines list's Search all button: a dialog ends on it like Open (cmOK).
    cmSearchAllButton = fw::cmYes,
};

inline bool IsArchiveCommand(uint16_t command) {
    return command >= cmMagazines && command <= cmArchiveAuthorStats;
}

} // namespace reader
