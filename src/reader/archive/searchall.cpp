/*
 * Searches every disk that loads for one phrase and lets the user read or extract one of the hits.
 * RunSearchAll loads all the catalogues first, searches them in one call and flattens the results
 * into TArchiveHits, whose Hits and Disk run in parallel while Disk indexes both Catalogues and
 * Names. The dialog, its list and its two panes work on that one object by reference, so it must
 * outlive them. Moving the focus in the list drives both panes. The archive's open catalogue is
 * not replaced; extraction only consults it.
 */
#include "reader/archive/searchall.h"

#include <algorithm>
#include <climits>

#include "build_settings.h"
#include "core/archive/summary.h"
#include "core/catalogue/loader.h"
#include "core/common/runerror.h"
#include "core/search/bodyscan.h"
#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/drawbuffer.h"
#include "framework/views/msgbox.h"
#include "framework/views/program.h"
#include "framework/views/scrollbar.h"
#include "reader/archive/archive.h"
#include "reader/articles/extract.h"
#include "reader/browse/browsecommands.h"
#include "reader/search/locateddialog.h"
#include "reader/search/progressbox.h"
#include "reader/search/runsearch.h"
#include "reader/search/searchdialog.h"

namespace reader {
using namespace core;
using namespace fw;

namespace {

constexpr uint8_t InfoPaneColor = 30; // the dialog's information-pane entry
constexpr size_t ProgressRowWidth = 25;

// The search's progress box with the magazine it is in on a row of its own above the others.
class TArchiveProgressBox : public TSearchProgressBox {
  public:
    // The base box draws first and the magazine's row goes over it. The text is kept in Magazine
    // so that a redraw can bring the row back.
    void Draw() override {
        TSearchProgressBox::Draw();
        if (!Magazine.empty()) WriteStr(3, 1, Magazine, InfoPaneColor);
    }
    void ShowMagazine(const std::string& name) {
        Magazine = " Magazine: " + name;
        // Padding to the full 25 wipes what a longer name left behind, and a longer text is cut.
        // The label takes 11 characters, so 14 of the name can show.
        Magazine.resize(ProgressRowWidth, ' ');
        WriteStr(3, 1, Magazine, InfoPaneColor);
    }

  private:
    std::string Magazine;
};

std::string CountText(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

// The pointer leads into one of the catalogues held here and is good only as long as they are. A
// null result covers both an index out of range and a record that its catalogue does not list.
const TArticle* TArchiveHits::ArticleOf(size_t hit) const {
    if (hit >= Hits.size() || hit >= Disk.size() || Disk[hit] >= Catalogues.size()) return nullptr;
    const TCatalogue& catalogue = *Catalogues[Disk[hit]];
    const THitRecord& record = Hits[hit];
    // Checked before the two lookups below, which take the record's numbers as they are.
    if (!catalogue.IsCatalogued(record.Department, record.Article)) return nullptr;
    return &catalogue.Department(record.Department).Article(record.Article);
}

// ---- disk pane

TDiskNamePane::TDiskNamePane(const TRect& bounds, const TArchiveHits& hits)
    : TView(bounds), Hits(hits) {}

const TPalette& TDiskNamePane::GetPalette() const {
    static const TPalette p("\x1E"); // the dialog's information-pane colour
    return p;
}

void TDiskNamePane::Draw() {
    std::string line;
    const auto index = static_cast<size_t>(std::max(0, Index));
    const std::string label = "Magazine: ";
    // The label is 10 characters long, so a width above 12 leaves NameEnd at least the 3 it needs.
    // In the dialog the pane is 69 wide, which leaves 59 for the name. When a test fails the line
    // stays empty.
    if (index < Hits.Disk.size() && Hits.Disk[index] < Hits.Names.size() &&
        static_cast<size_t>(Size.X) > label.size() + 2)
        line = label +
               NameEnd(Hits.Names[Hits.Disk[index]], static_cast<size_t>(Size.X) - label.size());
    const uint8_t color = MapColor(1);
    TDrawBuffer b;
    // The whole row is blanked first, so a short name leaves nothing of a longer one before it.
    b.MoveChar(0, ' ', color, Size.X);
    b.MoveStr(0, std::string_view(line).substr(0, static_cast<size_t>(std::max(0, Size.X))), color);
    WriteLine(0, 0, Size.X, 1, b);
}

// ---- list

TArchiveLocatedList::TArchiveLocatedList(const TRect& bounds, TScrollBar* vScrollBar,
                                         const TArchiveHits& hits)
    : TListViewer(bounds, 1, nullptr, vScrollBar), Hits(hits) {
    // Every hit of the archive: many disks together hold far more than one magazine can.
    SetRange(static_cast<int>(std::min<size_t>(hits.Hits.size(), INT_MAX)));
}

void TArchiveLocatedList::FocusItem(int item) {
    // The base call comes first because it settles Focused, which the panes then take as their
    // index. The panes are tested for null since the list exists before the dialog attaches them.
    TListViewer::FocusItem(item);
    if (Pane != nullptr) {
        Pane->Index = Focused;
        Pane->DrawView();
    }
    if (DiskPane != nullptr) {
        DiskPane->Index = Focused;
        DiskPane->DrawView();
    }
}

std::string TArchiveLocatedList::GetText(int item, int) {
    // A negative item is looked up as 0 merely to keep the cast in range; the test on item below
    // then turns it into an empty text.
    const TArticle* article = Hits.ArticleOf(static_cast<size_t>(std::max(0, item)));
    return article != nullptr && item >= 0 ? article->Title.str() : std::string();
}

// ---- dialog

TArchiveLocatedDialog::TArchiveLocatedDialog(const TArchiveHits& hits)
    : TDialog(TRect(0, 0, 75, 19), "Located Articles") {
    auto* bar = new TScrollBar(TRect(71, 2, 72, 10));
    Insert(bar);
    auto* diskPane = new TDiskNamePane(TRect(3, 11, 72, 12), hits);
    Insert(diskPane);
    auto* pane = new TFoundInPane(TRect(3, 12, 72, 15), hits.Hits);
    Insert(pane);
    List = new TArchiveLocatedList(TRect(3, 2, 71, 10), bar, hits);
    // Both panes are attached before FocusItem(0) below, so that call also makes them show the
    // first hit.
    List->DiskPane = diskPane;
    List->Pane = pane;
    Insert(List);
    Insert(new TButton(TRect(20, 16, 30, 18), "~R~ead", cmOK, bfDefault));
    Insert(new TButton(TRect(32, 16, 42, 18), "~E~xtract", cmExtract, bfNormal));
    Insert(new TButton(TRect(44, 16, 54, 18), "~C~ancel", cmCancel, bfNormal));
    List->FocusItem(0);
    List->Select();
}

// ---- the operation

void RunSearchAll(TProgram& app, TWindowSlots& slots, TArchive& archive) {
    if (app.DeskTop == nullptr) return;
    const std::optional<TSearchRequest> request = AskSearchPhrase(app);
    if (!request) return;
    const std::string& typed = request->Typed;

    // Owns every catalogue until the function ends. They are held by unique_ptr, so their
    // addresses stay the same as the vector grows, and the search and the dialog can point at
    // them.
    TArchiveHits found;
    std::vector<std::string> unloaded; // "disk04 cannot be read: ..."
    std::vector<TUnsearched> unsearched;
    auto box = std::make_unique<TArchiveProgressBox>();
    // The desktop gets a plain pointer while the unique_ptr keeps ownership, so the box must be
    // taken off the desktop before it is destroyed, on every way out.
    app.DeskTop->Insert(box.get());
    try {
        for (const TDisk& disk : archive.Disks()) {
            box->ShowMagazine(disk.Name);
            box->ShowArticle(0, 0, 0);
            if (!disk.Problem.empty()) {
                unloaded.push_back(BoxName(disk.Name) + " " + UnreadableText(disk.Problem));
                continue;
            }
            try {
                TLoadReport report;
                // A load that throws adds neither a catalogue nor a name, so the two vectors keep
                // matching indexes. With the second of three disks failing, the third gets index 1
                // in both.
                found.Catalogues.push_back(
                    std::make_unique<TCatalogue>(LoadCatalogue(disk.Path, report)));
                found.Names.push_back(disk.Name);
            } catch (const TRunError& error) {
                if (error.Code == reHeapExhausted) throw;
                unloaded.push_back(BoxName(disk.Name) + " " + LoadProblemText(error, disk.Path));
            }
        }
        // Built in the order of found.Catalogues, so a magazine number given by the search is also
        // an index into Catalogues and Names.
        std::vector<TMagazineSearch> magazines;
        for (const auto& catalogue : found.Catalogues)
            magazines.push_back({catalogue.get(), catalogue->Directory});
        // No magazine has this number, so the first report always writes the name. After that it
        // is written only when the magazine changes, not for each article.
        size_t shown = SIZE_MAX;
        std::vector<TSearchResult> results = SearchCatalogues(
            magazines, request->Phrase, request->SearchIn,
            [&](size_t magazine, uint8_t department, uint8_t article, uint32_t count) {
                if (magazine != shown && magazine < found.Names.size()) {
                    shown = magazine;
                    box->ShowMagazine(found.Names[magazine]);
                }
                // The box takes a 16-bit count, so a larger one stays at 65535 instead of wrapping
                // round: 70000 would otherwise show as 4464.
                box->ShowArticle(department, article,
                                 static_cast<uint16_t>(std::min<uint32_t>(count, UINT16_MAX)));
            });
        // Hits and Disk grow together, one entry each, which keeps Disk[i] the catalogue of
        // Hits[i]. Going through the results in order keeps the hits in disk order.
        for (size_t m = 0; m < results.size(); ++m) {
            for (THitRecord& hit : results[m].Hits) {
                found.Hits.push_back(std::move(hit));
                found.Disk.push_back(m);
            }
            for (TUnsearched& problem : results[m].Unsearched)
                unsearched.push_back(std::move(problem));
        }
    } catch (...) {
        // Unwinding destroys the box, and the desktop would be left with a pointer to it. The
        // exception then goes on to the caller.
        app.DeskTop->Remove(box.get());
        throw;
    }
    box->Flush();
    app.DeskTop->Remove(box.get());
    box.reset();

    std::string problems;
    // Both kinds of problem go into one text, joined by a blank when both are present. Of the
    // disks left out, only the first is given with its reason.
    if (!unloaded.empty())
        problems = CountText(unloaded.size(), "magazine", "magazines") +
                   " could not be searched: " + unloaded.front() + ".";
    const std::string notSearched = UnsearchedMessage(unsearched);
    if (!notSearched.empty()) problems += (problems.empty() ? "" : " ") + notSearched;
    if (!problems.empty()) ErrorBox(app, problems);
    // Comes after the problems' box, so a search that found nothing still says what it could not
    // cover.
    if (found.Hits.empty()) {
        ShowNothingFound(app);
        return;
    }

    size_t chosen = 0;
    uint16_t command;
    {
        auto dialog = std::make_unique<TArchiveLocatedDialog>(found);
        command = app.DeskTop->ExecView(dialog.get());
        // Read while the dialog still exists; the block then destroys it before an article window
        // or the extraction starts.
        chosen = static_cast<size_t>(std::max(0, dialog->List->Focused));
    }
    const TArticle* article = found.ArticleOf(chosen);
    if (article == nullptr) return;
    if (command == cmOK) {
        // The article is shown from the catalogue it was found in, which need not be the open
        // disk's. The last argument tells whether the hit was in the body.
        ReadFoundArticle(app, slots, *found.Catalogues[found.Disk[chosen]], *article, typed,
                         found.Hits[chosen].Kind == hkBody);
    } else if (command == cmExtract) {
        // Never over an index file of any disk: the open one's, or another's named by a path.
        std::vector<const TCatalogue*> others{&archive.Current};
        for (const auto& catalogue : found.Catalogues)
            others.push_back(catalogue.get());
        ExtractArticle(app, *found.Catalogues[found.Disk[chosen]], article->Body,
                       article->Title.str(), article->Author.str(), NoticeLine, others);
    }
}

} // namespace reader
