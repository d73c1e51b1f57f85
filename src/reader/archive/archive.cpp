/*
 * Keeps one optional summary slot beside each disk: Summary fills a slot on the first call for
 * that disk, and Refresh empties them all. A disk that carries a Problem is not read; its summary
 * is made from the problem's text, and Directories leaves it out. The two free functions fit disk
 * names to message boxes and narrow columns.
 */
#include "reader/archive/archive.h"

#include <utility>

namespace reader {
using namespace core;

// Summaries takes its size from DiskList, not from the moved-from parameter, so DiskList must stay
// declared before it.
TArchive::TArchive(std::vector<TDisk> disks, TCatalogue& current)
    : Current(current), DiskList(std::move(disks)), Summaries(DiskList.size()) {}

std::shared_ptr<const std::vector<std::string>> TArchive::Directories() const {
    auto directories = std::make_shared<std::vector<std::string>>();
    for (const TDisk& disk : DiskList)
        if (disk.Problem.empty()) directories->push_back(disk.Path);
    return directories;
}

const TDiskSummary& TArchive::Summary(size_t index) {
    // at() throws on an index out of range, which also covers the unchecked DiskList[index] below.
    std::optional<TDiskSummary>& summary = Summaries.at(index);
    if (!summary) {
        const TDisk& disk = DiskList[index];
        if (!disk.Problem.empty()) {
            summary.emplace();
            summary->Problem = UnreadableText(disk.Problem);
        } else {
            summary = SummarizeDisk(disk.Path);
        }
    }
    return *summary;
}

void TArchive::Refresh() {
    for (std::optional<TDiskSummary>& summary : Summaries)
        summary.reset();
}

std::string BoxName(const std::string& name) {
    std::string shown = name;
    for (char& c : shown)
        if (c == '\r' || c == '\n' || c == '\x03') c = '?';
    return shown;
}

std::string NameEnd(const std::string& name, size_t width) {
    if (name.size() <= width) return name;
    // With width 16, a name of 20 characters keeps its last 14 behind "..". A width below 2 would
    // wrap the subtraction round.
    return ".." + name.substr(name.size() - (width - 2));
}

} // namespace reader
