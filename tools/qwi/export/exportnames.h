// Names of the folders and files the text export writes, made from magazine text.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace qwi {

// The longest name one path component may have on the usual file systems, in bytes.
inline constexpr size_t MaxNameBytes = 255;

// A name for one path component made from UTF-8 text: no slash or other character a common
// file system refuses, no control character, never empty, "." or "..", nor starting with a
// dot (a hidden file), cut at a character's end to leave `reserve` bytes of MaxNameBytes.
std::string SafeName(std::string_view utf8, size_t reserve = 0);

// The names of one folder: each name it gives is SafeName of the text asked for with the
// suffix after it, and differs from every earlier one, letter case ignored (for file systems
// that ignore it): a repeated name gets " (2)", " (3)", ... before its suffix.
class TNameSet {
  public:
    std::string Take(std::string_view utf8, std::string_view suffix = {});

  private:
    std::set<std::string> Taken; // upper-cased
};

} // namespace qwi
