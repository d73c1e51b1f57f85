/*
 * Builds the Magazines dialog: fixed-width rows made from the disks' summaries, a list with search
 * by typing, and the buttons around it. The list asks the archive for a summary as it fetches a
 * row's text, so a disk is read when its row is needed and the result is shared with the check
 * made on Open. A double click is turned into the Open command, and Valid holds the dialog open
 * when the focused disk cannot be loaded. The dialog only chooses; its caller acts on the command
 * and the focused row.
 */
#include "reader/archive/magazinesdialog.h"

#include <algorithm>

#include "core/archive/disks.h"
#include "core/archive/summary.h"
#include "core/common/text.h"
#include "framework/base/keys.h"
#include "framework/views/button.h"
#include "framework/views/msgbox.h"
#include "framework/views/program.h"
#include "framework/views/scrollbar.h"
#include "framework/views/statictext.h"
#include "reader/archive/archive.h"
#include "reader/archive/archivecommands.h"

namespace reader {
using namespace core;
using namespace fw;

namespace {

constexpr size_t NameWidth = 16;
constexpr char CurrentMark = '\x10'; // the PC character set's right-pointing triangle

std::string Cut(std::string text, size_t width) {
    // One resize does both jobs: it pads a short text with blanks and cuts a long one at its end.
    text.resize(width, ' ');
    return text;
}

std::string NameCell(const std::string& name) {
    // NameEnd has already brought the name down to 16 characters, keeping its end, so Cut only
    // pads here: a name of 6 characters gets 10 blanks.
    return Cut(NameEnd(name, NameWidth), NameWidth);
}

std::string Right(const std::string& text, size_t width) {
    // A figure too wide for its column is left whole and pushes the rest of the row right, since a
    // cut number would read as a different one.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Columns(std::string_view mark, const std::string& name, const std::string& files,
                    const std::string& articles, const std::string& bytes,
                    const std::string& title) {
    // With a mark of two characters the title starts at offset 46: 2 + 16 + 1 + 5 + 9 + 11 + 2.
    // The heading passes three blanks and so starts its title at 47.
    return std::string(mark) + NameCell(name) + ' ' + Right(files, 5) + Right(articles, 9) +
           Right(bytes, 11) + "  " + title;
}

} // namespace

std::string MagazineRowText(const TDisk& disk, const TDiskSummary& summary, bool current) {
    // Both forms are two characters wide, so the names line up whether or not the disk is open.
    const std::string mark = current ? std::string{CurrentMark, ' '} : "  ";
    if (!summary.Loads()) return mark + NameCell(disk.Name) + "  " + summary.Problem;
    return Columns(mark, disk.Name, std::to_string(summary.IssueFiles),
                   std::to_string(summary.Articles), std::to_string(summary.Bytes),
                   summary.FirstTitle);
}

std::string MagazineHeadingText() {
    // The list starts its rows one column in.
    return Columns("   ", "Magazine", "Files", "Articles", "Bytes", "First article");
}

// ---- list

TMagazineList::TMagazineList(const TRect& bounds, TScrollBar* vScrollBar, TArchive& archive)
    : TListViewer(bounds, 1, nullptr, vScrollBar), Archive(archive) {
    // The range stops at INT16_MAX, so in a larger archive the disks beyond it have no row.
    SetRange(static_cast<int>(std::min<size_t>(archive.Count(), INT16_MAX)));
}

std::string TMagazineList::GetText(int item, int) {
    // Tested as a signed number first: a negative item cast to size_t would become a huge index.
    if (item < 0 || static_cast<size_t>(item) >= Archive.Count()) return {};
    const auto index = static_cast<size_t>(item);
    return MagazineRowText(Archive.Disks()[index], Archive.Summary(index),
                           Archive.CurrentDisk == index);
}

// Searches from the top in disk order and stops at the first match, wherever the focus is. The
// bound on Range keeps the focus to disks that have a row.
bool TMagazineList::JumpTo(const std::string& prefix) {
    const std::vector<TDisk>& disks = Archive.Disks();
    for (size_t i = 0; i < disks.size() && i < static_cast<size_t>(Range); ++i) {
        const std::string& name = disks[i].Name;
        // A name shorter than the prefix cannot match; otherwise its first prefix.size()
        // characters are compared.
        if (name.size() >= prefix.size() &&
            SameUpper(std::string_view(name).substr(0, prefix.size()), prefix)) {
            FocusItemNum(static_cast<int>(i));
            DrawView();
            return true;
        }
    }
    return false;
}

void TMagazineList::HandleEvent(TEvent& event) {
    if (event.What == evKeyDown && GetState(sfFocused)) {
        const uint8_t c = event.KeyDown.CharCode();
        // Codes above 127 count as typed too, since c is unsigned. A blank is taken only once a
        // name has been begun; before that it goes on to the base list.
        const bool typed =
            c > ' ' && c != 127 && (event.KeyDown.Shift & (kbCtrlShift | kbAltShift)) == 0;
        if (typed || (c == ' ' && !Typed.empty())) {
            // A name that no disk starts with keeps the focus where it is.
            if (JumpTo(Typed + static_cast<char>(c))) Typed += static_cast<char>(c);
            // The key is used up even when no disk matched and Typed stayed as it was, so the base
            // list never acts on it.
            ClearEvent(event);
            return;
        }
        if (event.KeyDown.KeyCode == kbBack && !Typed.empty()) {
            Typed.pop_back();
            // Going back from "ab" to "a" moves to the first disk starting with "a", which may lie
            // above the present one. Taking back the last character leaves the focus alone.
            if (!Typed.empty()) JumpTo(Typed);
            ClearEvent(event);
            return;
        }
        // Reached by arrow keys and the like, and by Backspace with nothing typed; the key then
        // goes to the base list.
        Typed.clear();
    }
    TListViewer::HandleEvent(event);
}

// ---- dialog

TMagazinesDialog::TMagazinesDialog(TArchive& archive)
    : TDialog(TRect(0, 0, 76, 20), "Magazines"), Archive(archive) {
    Insert(new TStaticText(TRect(3, 2, 72, 3), MagazineHeadingText()));
    auto* bar = new TScrollBar(TRect(72, 3, 73, 16));
    Insert(bar);
    List = new TMagazineList(TRect(3, 3, 72, 16), bar, archive);
    Insert(List);
    Insert(new TButton(TRect(14, 17, 26, 19), "~O~pen", cmOK, bfDefault));
    Insert(new TButton(TRect(28, 17, 44, 19), "~S~earch all", cmSearchAllButton, bfNormal));
    Insert(new TButton(TRect(46, 17, 58, 19), "Cancel", cmCancel, bfNormal));
    // Done after the list is inserted and its range set. CurrentDisk is read only when it holds a
    // value.
    List->FocusItemNum(archive.CurrentDisk ? static_cast<int>(*archive.CurrentDisk) : 0);
    List->Select();
}

void TMagazinesDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    // InfoPtr is compared so that only this dialog's own list can trigger the opening.
    if (event.What == evBroadcast && event.Message.Command == cmListItemSelected &&
        event.Message.InfoPtr == List) {
        ClearEvent(event);
        TEvent open;
        open.What = evCommand;
        open.Message.Command = cmOK;
        // Posting cmOK sends a double click down the same path as the Open button instead of
        // ending the dialog here.
        PutEvent(open);
    }
}

bool TMagazinesDialog::Valid(uint16_t command) {
    // Only Open is checked: Cancel and Search all pass even when the focused disk does not load.
    // An empty list also goes straight to the base check.
    if (command == cmOK && List->Focused >= 0 &&
        static_cast<size_t>(List->Focused) < Archive.Count()) {
        const auto index = static_cast<size_t>(List->Focused);
        const TDiskSummary& summary = Archive.Summary(index);
        if (!summary.Loads()) {
            if (TProgram* app = Program())
                ErrorBox(*app, BoxName(Archive.Disks()[index].Name) + " " + summary.Problem + ".");
            return false;
        }
    }
    return TDialog::Valid(command);
}

} // namespace reader
