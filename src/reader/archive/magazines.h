// The operations of archive mode: the Magazines list, opening a disk in it, and the
// dispatch of the archive's commands.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fw {
class TProgram;
} // namespace fw

namespace reader {

class TArchive;
class TWindowSlots;

// Shows the Magazines list; Open makes the chosen disk the current one, Search all searches
// every disk.
void RunMagazines(fw::TProgram& app, TWindowSlots& slots, TArchive& archive);

// Makes the disk the current magazine as a start in its directory would: its catalogue (which
// knows the directory: bodies, MAGVIEW.CFG, extraction), then the archive's AfterOpen. When
// article windows are open, one confirmation closes them all first. A disk that does not load
// is said in a box and nothing changes. True when the disk is the current one afterwards.
bool OpenMagazine(fw::TProgram& app, TWindowSlots& slots, TArchive& archive, size_t index);

// Runs one of the archive's commands (IsArchiveCommand); any other does nothing.
void RunArchiveCommand(fw::TProgram& app, TWindowSlots& slots, TArchive& archive, uint16_t command);

} // namespace reader
