// The disks of an archive: directories that each hold one magazine's issue files, given one
// by one on the command line or found one level below a root directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

struct TDisk {
    // As the list shows it: the subdirectory's name, or the path as given, in PC bytes (the
    // characters of a UTF-8 name that the PC set has as theirs).
    std::string Name;
    std::string Path;    // absolute, so that it stays right whatever the current directory
    std::string Problem; // why the directory could not be looked into ("" when it could)
};

// Natural order: runs of digits compare by their value (disk2 before disk10), the rest
// byte by byte with ASCII letter case folded; names equal that way fall back to their bytes.
bool NaturalLess(std::string_view a, std::string_view b);

enum class TIssueFiles { Present, Absent, Unreadable };

// Whether the directory lists an index file (a "*.QWI" or "DOFIRST.*" regular file, any
// letter case); only the names are looked at, and the listing stops at the first one.
// errorNumber receives errno for Unreadable.
TIssueFiles FindIssueFiles(const std::string& directory, int* errorNumber = nullptr);

// The subdirectories of root that hold issue files, and those that cannot be looked into
// (each with its Problem), in natural order. Hidden directories that cannot be read are
// left out. Throws nothing: a root that cannot be read gives no disks.
std::vector<TDisk> DisksUnder(const std::string& root);

// The directories of the command line as disks, in natural order of their names; relative
// paths are taken from base (an absolute directory).
std::vector<TDisk> DisksNamed(const std::vector<std::string>& directories, const std::string& base);

// The absolute name of the current directory ("" when it cannot be had).
std::string CurrentDirectory();

} // namespace core
