// Search every magazine: the Search dialog, one search over every disk that loads with the
// progress box, then the Located Articles list over all disks in disk order, its pane naming
// each article's disk. Read opens a hit in a window of the current desktop (the open disk
// stays open); Extract writes it to a text file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/search/phrasesearch.h"
#include "framework/views/dialog.h"
#include "framework/views/listviewer.h"

namespace fw {
class TProgram;
class TScrollBar;
} // namespace fw

namespace reader {

class TArchive;
class TFoundInPane;
class TWindowSlots;

// The hits of a search of every disk, in disk order: Hits[i] is in Catalogues[Disk[i]] of
// the disk named Names[Disk[i]].
struct TArchiveHits {
    std::vector<std::unique_ptr<core::TCatalogue>> Catalogues; // each knowing its disk
    std::vector<std::string> Names;
    core::THitList Hits;
    std::vector<size_t> Disk;

    const core::TArticle* ArticleOf(size_t hit) const;
};

// The disk of the focused hit, above the found-in pane's rows.
class TDiskNamePane : public fw::TView {
  public:
    TDiskNamePane(const fw::TRect& bounds, const TArchiveHits& hits);
    void Draw() override;
    const fw::TPalette& GetPalette() const override;
    int Index = 0;

  private:
    const TArchiveHits& Hits;
};

class TArchiveLocatedList : public fw::TListViewer {
  public:
    TArchiveLocatedList(const fw::TRect& bounds, fw::TScrollBar* vScrollBar,
                        const TArchiveHits& hits);
    void FocusItem(int item) override;
    std::string GetText(int item, int maxLen) override;

    TDiskNamePane* DiskPane = nullptr;
    TFoundInPane* Pane = nullptr;

  private:
    const TArchiveHits& Hits;
};

class TArchiveLocatedDialog : public fw::TDialog {
  public:
    explicit TArchiveLocatedDialog(const TArchiveHits& hits);
    TArchiveLocatedList* List;
};

// The search of every disk that loads; the disks that do not, and the articles that could
// not be searched, are told in one box afterwards.
void RunSearchAll(fw::TProgram& app, TWindowSlots& slots, TArchive& archive);

} // namespace reader
