// TFileDialog: the standard dialog for choosing a file name. It lists the files of a
// directory that match a pattern (empty: every file), then its subdirectories (with a
// trailing "/") and ".." for the parent; an input line (its history list given at build)
// takes the name, an information pane shows the focused entry. OK (or Enter, or a double
// click on a file) ends it with cmFileOpen when the name is a file name; a directory name
// enters that directory instead, a name with wildcards becomes the pattern. GetFileName()
// gives the name as a full path: relative names are taken from the directory shown.
#pragma once

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/views/dialog.h"
#include "framework/views/inputline.h"
#include "framework/views/listviewer.h"

namespace fw {

class TScrollBar;

enum : uint16_t {
    fdOKButton = 0x0001,   // an "O~K~" button
    fdOpenButton = 0x0002, // an "~O~pen" button
    fdNoLoadDir = 0x0100,  // no listing until ChangeDirectory
};

// The dialog's own broadcasts.
enum : uint16_t { cmFileFocused = 801, cmFileDoubleClicked = 802 };

// The system's limits: a path of PATH_MAX bytes with its terminating NUL, each name in it of at
// most NAME_MAX bytes.
inline constexpr int MaxPathLen = PATH_MAX - 1;
inline constexpr int MaxNameLen = NAME_MAX;

struct TFileEntry {
    std::string Name; // bytes as the file system gives them
    bool Directory = false;
    bool HasInfo = false; // size and time known
    uintmax_t Size = 0;
    std::filesystem::file_time_type Time{};
    // The text the list and the input line show ("name" or "name/").
    std::string Shown() const { return Directory ? Name + "/" : Name; }
};

// The entries of directory matching pattern, sorted: files by name, directories by name,
// then ".." unless directory is the root. False (and error set) when it cannot be read.
bool ReadDirectoryEntries(const std::filesystem::path& directory, const std::string& pattern,
                          std::vector<TFileEntry>& entries, std::string& error);
// DOS-style wildcard match (* and ?), ASCII letters in either case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

class TFileInputLine : public TInputLine {
  public:
    TFileInputLine(const TRect& bounds, int maxLen);
    void HandleEvent(TEvent& event) override;
};

class TFileList : public TListViewer {
  public:
    TFileList(const TRect& bounds, TScrollBar* scrollBar);

    std::string GetText(int item, int maxLen) override;
    void FocusItem(int item) override;
    void SelectItem(int item) override;
    void NewList(std::vector<TFileEntry> entries);
    const std::vector<TFileEntry>& Entries() const { return List; }
    const TFileEntry* FocusedEntry() const;

  private:
    std::vector<TFileEntry> List;
};

class TFileInfoPane : public TView {
  public:
    explicit TFileInfoPane(const TRect& bounds);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;

    std::string Heading; // directory and pattern
    std::string Message; // shown instead of the entry when set
    TFileEntry Entry;
    bool HasEntry = false;
};

class TFileDialog : public TDialog {
  public:
    TFileDialog(std::string pattern, std::string title, std::string inputName, uint16_t options,
                uint8_t historyId);

    void HandleEvent(TEvent& event) override;
    bool Valid(uint16_t command) override;

    // Lists directory (made absolute); false, with the old listing kept, when unreadable.
    bool ChangeDirectory(const std::filesystem::path& directory);
    // The chosen name as a full path (after the dialog ended with cmFileOpen).
    std::string GetFileName() const { return FileName; }
    const std::filesystem::path& Directory() const { return Dir; }

    TFileInputLine* FileNameLine;
    TFileList* FileList;
    TFileInfoPane* InfoPane;
    std::string Pattern;
    uint8_t HistoryId;

  private:
    void Refresh();
    void Complain(const std::string& text);

    std::filesystem::path Dir;
    std::string FileName;
    // Why no directory is listed (then a typed name without a directory has no place).
    std::string NoDirectory;
};

} // namespace fw
