// The statistics reports over every disk of the archive: the four of one magazine, counted
// over all disks that load as if they were one (the Misc box also counts the magazines).
#pragma once

#include <cstdint>

namespace fw {
class TProgram;
} // namespace fw

namespace reader {

class TArchive;

// command: cmArchiveMiscStats, cmArchiveDeptStats, cmArchiveIssueStats or cmArchiveAuthorStats.
// Disks that do not load are left out and named in a box first.
void ShowArchiveStats(fw::TProgram& app, TArchive& archive, uint16_t command);

} // namespace reader
