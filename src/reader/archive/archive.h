// TArchive: the disks of archive mode, what the Magazines list shows of each (read when the
// list first needs it), and which disk is open. The catalogue it opens disks into is the
// application's, the one object every dialog reads; opening another disk replaces its value.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/archive/disks.h"
#include "core/archive/summary.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/loader.h"

namespace reader {

class TArchive {
  public:
    TArchive(std::vector<core::TDisk> disks, core::TCatalogue& current);

    const std::vector<core::TDisk>& Disks() const { return DiskList; }
    size_t Count() const { return DiskList.size(); }
    // Every disk's directory: a catalogue opened in the archive keeps them, so that extraction
    // never writes over another disk's index files.
    std::shared_ptr<const std::vector<std::string>> Directories() const;
    // The disk's summary, read the first time it is asked for since the last Refresh.
    const core::TDiskSummary& Summary(size_t index);
    bool HasSummary(size_t index) const { return Summaries.at(index).has_value(); }
    // Forgets every summary: the next listing reads the disks as they are now.
    void Refresh();

    core::TCatalogue& Current;
    // The disk whose catalogue Current holds; none before the first opening.
    std::optional<size_t> CurrentDisk;
    // Run once a disk is open, on its directory, with the load's report: the steps a start
    // takes once the catalogue is there (the options file, the skipped records' message).
    std::function<void(const core::TLoadReport&)> AfterOpen;

  private:
    std::vector<core::TDisk> DiskList;
    std::vector<std::optional<core::TDiskSummary>> Summaries;
};

// A disk's name as a message box can show it: the bytes a static text takes as line breaks
// or centring marks show as '?', the other control bytes as their PC glyphs.
std::string BoxName(const std::string& name);

// The name in at most width characters (width at least 3): a longer one keeps its end behind
// "..", where disks named alike differ (harbour-disk01, harbour-disk02; the last folders of
// paths given in full).
std::string NameEnd(const std::string& name, size_t width);

} // namespace reader
