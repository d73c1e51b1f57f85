// The Magazines dialog: every disk of the archive with its issue files, articles, bytes and
// first article's title, in natural order; Open, Search all, Cancel. A disk that does not
// load shows why instead, and Open refuses it.
#pragma once

#include <cstddef>
#include <string>

#include "framework/views/dialog.h"
#include "framework/views/listviewer.h"

namespace core {
struct TDisk;
struct TDiskSummary;
} // namespace core
namespace fw {
class TScrollBar;
} // namespace fw

namespace reader {

class TArchive;

// One row of the list (marked when it is the open disk), and the heading above the rows.
std::string MagazineRowText(const core::TDisk& disk, const core::TDiskSummary& summary,
                            bool current);
std::string MagazineHeadingText();

// The disks. A disk's summary is read when its row is first drawn. Typing jumps to the first
// disk whose name starts with what was typed (letter case ignored); Backspace takes back the
// last character, any other key starts afresh.
class TMagazineList : public fw::TListViewer {
  public:
    TMagazineList(const fw::TRect& bounds, fw::TScrollBar* vScrollBar, TArchive& archive);

    std::string GetText(int item, int maxLen) override;
    void HandleEvent(fw::TEvent& event) override;

    TArchive& Archive;
    std::string Typed;

  private:
    bool JumpTo(const std::string& prefix);
};

class TMagazinesDialog : public fw::TDialog {
  public:
    // Focused on the open disk, else on the first.
    explicit TMagazinesDialog(TArchive& archive);

    // A double click on a disk opens it.
    void HandleEvent(fw::TEvent& event) override;
    // Open on a disk that does not load says why in a box and keeps the list.
    bool Valid(uint16_t command) override;

    TArchive& Archive;
    TMagazineList* List;
};

} // namespace reader
