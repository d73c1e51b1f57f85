/*
 * Lists a directory and turns a typed or picked name into a checked full path. ChangeDirectory
 * reads the entries and, only if that succeeds, replaces Dir, the list and the name line. Moving
 * the list's focus broadcasts a pointer to the entry, which the name line and the info pane pick
 * up; a double click puts the entry's name in the line and posts cmFileOpen. Valid(cmFileOpen)
 * makes the decision: wildcards and directories change the listing and answer false, and a plain
 * name in an existing directory sets FileName.
 */
#include "framework/views/filedialog.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>

#include "framework/views/button.h"
#include "framework/views/history.h"
#include "framework/views/label.h"
#include "framework/views/msgbox.h"
#include "framework/views/program.h"
#include "framework/views/scrollbar.h"

namespace fw {

namespace fs = std::filesystem;

namespace {
constexpr const char* ParentName = "..";

// Folds A to Z only, byte by byte and without the locale, so the bytes of a multi-byte character
// must match exactly.
uint8_t LowerAscii(uint8_t ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<uint8_t>(ch - 'A' + 'a') : ch;
}

bool HasWildcards(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

// Gives local time, or an empty string when the conversion or the formatting fails. The two clocks
// are read one after the other, so the result may be off by the tiny gap between the readings.
std::string TimeText(fs::file_time_type t) {
    // The file clock's epoch is the library's; map through the two clocks' present moments.
    const auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        t - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t tt = std::chrono::system_clock::to_time_t(sys);
    std::tm tm{};
    if (localtime_r(&tt, &tm) == nullptr) return {};
    char buf[32];
    if (std::strftime(buf, sizeof buf, "%b %d, %Y  %H:%M", &tm) == 0) return {};
    return buf;
}

// Why the system cannot take this path, or empty when it can. The path itself is left out of
// the message: at thousands of bytes it would fill the box.
std::string TooLong(const fs::path& full) {
    // Lengths are in bytes, not characters. The parts are checked as well, because a path within
    // the total limit can still hold one name that is too long.
    if (full.native().size() > static_cast<size_t>(MaxPathLen))
        return "Path too long: a path has at most " + std::to_string(MaxPathLen) + " bytes.";
    for (const fs::path& part : full)
        if (part.native().size() > static_cast<size_t>(MaxNameLen))
            return "Name too long: a name has at most " + std::to_string(MaxNameLen) + " bytes.";
    return {};
}

// Strips spaces but not tabs; a string of spaces alone becomes empty, which Valid refuses.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}
} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Iterative match with backtracking to the last star.
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || LowerAscii(static_cast<uint8_t>(pattern[p])) ==
                                      LowerAscii(static_cast<uint8_t>(name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star is first tried as matching nothing; mark remembers where its share of the
            // name begins.
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching resumes behind it.
            // With "*.cpp" and "a.b.cpp", the first dot matches but c against b fails, so the star
            // grows until it holds "a.b" and the rest fits.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up here, so whatever remains of the pattern must be stars, as in "abc*"
    // against "abc".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool ReadDirectoryEntries(const fs::path& directory, const std::string& pattern,
                          std::vector<TFileEntry>& entries, std::string& error) {
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    std::vector<TFileEntry> files, dirs;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        TFileEntry e;
        e.Name = it->path().filename().string();
        // Errors about a single entry are kept apart from ec, so a dangling link, for instance,
        // does not end the listing; it merely lacks its size and time.
        std::error_code sec;
        e.Directory = it->is_directory(sec);
        // The pattern filters files only. Directories stay listed so that the user can move
        // through them.
        if (!e.Directory && !pattern.empty() && !WildcardMatch(pattern, e.Name)) continue;
        if (!e.Directory) {
            const uintmax_t size = it->file_size(sec);
            if (!sec) e.Size = size;
        }
        std::error_code tec;
        e.Time = it->last_write_time(tec);
        e.HasInfo = !tec;
        (e.Directory ? dirs : files).push_back(std::move(e));
    }
    // A failed increment turns the iterator into the end iterator, so the loop can stop without
    // reaching its break; ec must be tested again here. entries is still untouched, so the caller
    // keeps its old contents.
    if (ec) {
        error = ec.message();
        return false;
    }
    auto byName = [](const TFileEntry& a, const TFileEntry& b) { return a.Name < b.Name; };
    std::sort(files.begin(), files.end(), byName);
    std::sort(dirs.begin(), dirs.end(), byName);
    // The order is files, then directories, each sorted by bytes, with the parent entry last.
    entries = std::move(files);
    entries.insert(entries.end(), std::make_move_iterator(dirs.begin()),
                   std::make_move_iterator(dirs.end()));
    // The root directory has no relative part and so gets no parent entry.
    if (directory.has_relative_path()) {
        TFileEntry parent;
        parent.Name = ParentName;
        parent.Directory = true;
        entries.push_back(parent);
    }
    return true;
}

// ---- TFileInputLine

TFileInputLine::TFileInputLine(const TRect& bounds, int maxLen) : TInputLine(bounds, maxLen) {
    EventMask |= evBroadcast;
}

void TFileInputLine::HandleEvent(TEvent& event) {
    TInputLine::HandleEvent(event);
    // Follows the list while the user is in it, not while typing here.
    if (event.What == evBroadcast && event.Message.Command == cmFileFocused &&
        (State & sfSelected) == 0 && event.Message.InfoPtr != nullptr) {
        // InfoPtr is cast without a check, so a sender of cmFileFocused must pass a TFileEntry or
        // null.
        SetText(static_cast<const TFileEntry*>(event.Message.InfoPtr)->Shown());
    }
}

// ---- TFileList

TFileList::TFileList(const TRect& bounds, TScrollBar* scrollBar)
    : TListViewer(bounds, 2, nullptr, scrollBar) {
    SetRange(0);
}

std::string TFileList::GetText(int item, int maxLen) {
    if (item < 0 || item >= static_cast<int>(List.size())) return {};
    std::string s = List[static_cast<size_t>(item)].Shown();
    // A negative maxLen means no limit; the cut counts bytes.
    if (maxLen >= 0 && s.size() > static_cast<size_t>(maxLen))
        s.resize(static_cast<size_t>(maxLen));
    return s;
}

// Null when the list is empty. The pointer leads into List and holds only until NewList replaces
// it, so a receiver that keeps the entry must copy it.
const TFileEntry* TFileList::FocusedEntry() const {
    if (Focused < 0 || Focused >= static_cast<int>(List.size())) return nullptr;
    return &List[static_cast<size_t>(Focused)];
}

void TFileList::FocusItem(int item) {
    TListViewer::FocusItem(item);
    // The broadcast follows the base call so that it carries the newly focused entry. The
    // const_cast only satisfies the untyped InfoPtr; the receivers here just read the entry.
    if (const TFileEntry* e = FocusedEntry())
        Message(Owner, evBroadcast, cmFileFocused, const_cast<TFileEntry*>(e));
}

// Leaves the choice to the owner: TFileDialog::HandleEvent answers this broadcast by posting
// cmFileOpen.
void TFileList::SelectItem(int item) {
    if (item >= 0 && item < static_cast<int>(List.size()))
        Message(Owner, evBroadcast, cmFileDoubleClicked, &List[static_cast<size_t>(item)]);
}

void TFileList::NewList(std::vector<TFileEntry> entries) {
    List = std::move(entries);
    // Reset along with the entries, since the old positions may lie past the end of a shorter
    // list.
    Focused = 0;
    TopItem = 0;
    SetRange(static_cast<int>(List.size()));
    // An empty list broadcasts too, with null, so that the info pane drops the entry of the
    // previous directory.
    if (Range > 0)
        FocusItem(0);
    else
        Message(Owner, evBroadcast, cmFileFocused, nullptr);
    DrawView();
}

// ---- TFileInfoPane

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) {
    EventMask |= evBroadcast;
}

const TPalette& TFileInfoPane::GetPalette() const {
    static const TPalette p("\x1E");
    return p;
}

void TFileInfoPane::Draw() {
    const uint8_t color = MapColor(1);
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    b.MoveStr(1, Heading, color);
    WriteLine(0, 0, Size.X, 1, b);
    // b is used again for the second row, so the heading has to be blanked out first.
    b.MoveChar(0, ' ', color, Size.X);
    // A message takes the place of the entry until the next cmFileFocused clears it.
    if (!Message.empty()) {
        b.MoveStr(1, Message, color);
    } else if (HasEntry) {
        b.MoveStr(1, Entry.Shown(), color);
        std::string size = Entry.Directory ? "Directory" : std::to_string(Entry.Size);
        const int sizeEnd = 32;
        // The size is right-aligned to end before column 32: "1234" takes columns 28 to 31 with a
        // blank at 27. These cells are written over the name, so a long name is cut off there and
        // does not run into the size.
        if (static_cast<int>(size.size()) < sizeEnd) {
            b.MoveChar(sizeEnd - static_cast<int>(size.size()) - 1, ' ', color,
                       static_cast<int>(size.size()) + 1);
            b.MoveStr(sizeEnd - static_cast<int>(size.size()), size, color);
        }
        if (Entry.HasInfo) {
            const std::string when = TimeText(Entry.Time);
            b.MoveChar(sizeEnd, ' ', color, 2);
            b.MoveStr(sizeEnd + 2, when, color);
        }
    }
    WriteLine(0, 1, Size.X, 1, b);
    if (Size.Y > 2) {
        b.MoveChar(0, ' ', color, Size.X);
        WriteLine(0, 2, Size.X, Size.Y - 2, b);
    }
}

void TFileInfoPane::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evBroadcast && event.Message.Command == cmFileFocused) {
        HasEntry = event.Message.InfoPtr != nullptr;
        // Copied, because the pane may be redrawn after the list has replaced its entries.
        if (HasEntry) Entry = *static_cast<const TFileEntry*>(event.Message.InfoPtr);
        Message.clear();
        DrawView();
    }
}

// ---- TFileDialog

TFileDialog::TFileDialog(std::string pattern, std::string title, std::string inputName,
                         uint16_t options, uint8_t historyId)
    : TDialog(TRect(0, 0, 49, 19), std::move(title)), Pattern(std::move(pattern)),
      HistoryId(historyId) {
    // The line must exist before its label, which is given a pointer to it; the scroll bar
    // precedes the list for the same reason.
    FileNameLine = new TFileInputLine(TRect(3, 3, 34, 4), MaxPathLen);
    Insert(FileNameLine);
    Insert(new TLabel(TRect(2, 2, 3 + CStrLen(inputName), 3), inputName, FileNameLine));

    auto* bar = new TScrollBar(TRect(3, 14, 34, 15));
    Insert(bar);
    FileList = new TFileList(TRect(3, 6, 34, 14), bar);
    Insert(FileList);
    Insert(new TLabel(TRect(2, 5, 8, 6), "~F~iles", FileList));

    // y moves down three rows for each optional button, so no gap is left when one is absent: with
    // a single one, Cancel stands at row 6.
    int y = 3;
    if (options & fdOKButton) {
        Insert(new TButton(TRect(35, y, 46, y + 2), "O~K~", cmFileOpen, bfDefault));
        y += 3;
    }
    if (options & fdOpenButton) {
        // Only one button may answer Enter, so Open is the default only when there is no OK
        // button.
        Insert(new TButton(TRect(35, y, 46, y + 2), "~O~pen", cmFileOpen,
                           (options & fdOKButton) ? bfNormal : bfDefault));
        y += 3;
    }
    Insert(new TButton(TRect(35, y, 46, y + 2), "Cancel", cmCancel, bfNormal));

    // Must be in place before the directory is read below, because Refresh and Complain write to
    // it and the list's broadcast updates it.
    InfoPane = new TFileInfoPane(TRect(1, 16, 48, 18));
    Insert(InfoPane);
    SelectNext(true);

    if ((options & fdNoLoadDir) == 0) {
        // Without the current directory's path, list nothing rather than another directory
        // that a typed name would silently go to.
        std::error_code ec;
        const fs::path cwd = fs::current_path(ec);
        if (ec) {
            // Kept for Valid, which shows it when a relative name is typed while Dir is still
            // empty.
            NoDirectory = "Cannot find the current directory: " + ec.message();
            InfoPane->Heading = "Cannot find the current directory:";
            InfoPane->Message = ec.message();
        } else {
            ChangeDirectory(cwd);
        }
    }
}

// Without an owner, as while the dialog is being constructed, there is no view to open a message
// box in, so the text goes to the info pane.
void TFileDialog::Complain(const std::string& text) {
    if (Owner != nullptr)
        MessageBoxIn(*Owner, text, mfError | mfOKButton);
    else if (InfoPane != nullptr) {
        InfoPane->Message = text;
        InfoPane->DrawView();
    }
}

void TFileDialog::Refresh() {
    if (InfoPane != nullptr) {
        std::string heading = Dir.string();
        if (heading.empty() || heading.back() != '/') heading += '/';
        heading += Pattern.empty() ? "*" : Pattern;
        InfoPane->Heading = heading;
        InfoPane->DrawView();
    }
}

bool TFileDialog::ChangeDirectory(const fs::path& directory) {
    std::error_code ec;
    fs::path target = directory.is_absolute() ? directory : fs::absolute(directory, ec);
    if (ec) target = directory;
    target = target.lexically_normal();
    // Choosing the parent entry in /home/user normalizes to "/home/" with a trailing slash, which
    // parent_path removes. The root is left alone, having no relative part.
    if (target.has_relative_path() && !target.has_filename()) target = target.parent_path();
    std::vector<TFileEntry> entries;
    std::string error;
    // A failed read leaves Dir, the list and the name line as they were. The text is kept in
    // NoDirectory only while there is no earlier directory to fall back on.
    if (!ReadDirectoryEntries(target, Pattern, entries, error)) {
        const std::string text = "Cannot read directory " + target.string() + ": " + error;
        if (Dir.empty()) NoDirectory = text;
        Complain(text);
        return false;
    }
    Dir = target;
    NoDirectory.clear();
    // Must come before SetText: the broadcast for the first entry can put that entry's name in the
    // line, and the pattern has to replace it.
    FileList->NewList(std::move(entries));
    // The name line starts with the pattern, not the first file's name: Enter alone must
    // never pick a file that is already there (it may be about to be replaced).
    FileNameLine->SetText(Pattern);
    Refresh();
    return true;
}

void TFileDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.What == evCommand && event.Message.Command == cmFileOpen && (State & sfModal)) {
        EndModal(cmFileOpen);
        ClearEvent(event);
    } else if (event.What == evBroadcast && event.Message.Command == cmFileDoubleClicked) {
        // Like OK on the chosen entry: a directory is entered, a file chosen.
        if (event.Message.InfoPtr != nullptr)
            FileNameLine->SetText(static_cast<const TFileEntry*>(event.Message.InfoPtr)->Shown());
        // Posted and not acted on here, so a double click comes back through the branch above just
        // as a button's command does.
        TEvent open;
        open.What = evCommand;
        open.Message.Command = cmFileOpen;
        open.Message.InfoPtr = this;
        PutEvent(open);
        ClearEvent(event);
    }
}

bool TFileDialog::Valid(uint16_t command) {
    if (command != cmFileOpen) return TDialog::Valid(command);
    const std::string name = Trim(FileNameLine->GetText());
    if (name.empty()) return false;
    fs::path typed(name);
    if (HasWildcards(name)) {
        const fs::path where = typed.parent_path();
        const std::string pattern = typed.filename().string();
        const std::string old = Pattern;
        Pattern = pattern;
        if (!ChangeDirectory(where.empty() ? Dir : (where.is_absolute() ? where : Dir / where)))
            Pattern = old;
        // False even when the listing changed, since no file has been chosen yet.
        return false;
    }
    // An absolute name needs no current directory and goes on to the checks below.
    if (!typed.is_absolute() && Dir.empty() && !NoDirectory.empty()) {
        Complain(NoDirectory);
        return false;
    }
    fs::path full = (typed.is_absolute() ? typed : Dir / typed).lexically_normal();
    std::error_code ec;
    // A name that does not exist, or cannot be examined, counts as no directory and goes on, so a
    // new file can be named.
    if (fs::is_directory(full, ec)) {
        ChangeDirectory(full);
        return false;
    }
    // Normalizing keeps a trailing slash, so "report/" ends up here when there is no such
    // directory.
    if (!full.has_filename()) {
        Complain("Invalid file name " + name);
        return false;
    }
    // Refused here, the name can still be mended; the system would refuse it only at the write.
    if (const std::string tooLong = TooLong(full); !tooLong.empty()) {
        Complain(tooLong);
        return false;
    }
    const fs::path parent = full.parent_path();
    // The file itself may be missing, but its directory must exist.
    if (!fs::is_directory(parent, ec)) {
        Complain("No such directory: " + parent.string());
        return false;
    }
    // Set only after every check has passed, so a refused name reaches neither FileName nor the
    // history. FileName gets the full path, the history the trimmed name as typed.
    FileName = full.string();
    if (TProgram* p = Program()) p->History.HistoryAdd(HistoryId, name);
    return true;
}

} // namespace fw
