#include "export/exportnames.h"

#include "core/common/text.h"

#include <string>

namespace qwi {

namespace {

// Characters that some file system a copy of the export may land on refuses in a name.
bool Refused(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127 ||
           std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
}

// The length of the longest start of text of at most limit bytes that ends at a character's
// end (text is UTF-8; a continuation byte is never the first byte of a character).
size_t CharacterCut(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text.size();
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

std::string Trimmed(std::string name) {
    // Names ending in a space or a dot are not kept as given everywhere.
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    size_t start = 0;
    while (start < name.size() && name[start] == ' ')
        ++start;
    return name.substr(start);
}

} // namespace

std::string SafeName(std::string_view utf8, size_t reserve) {
    std::string name;
    name.reserve(utf8.size());
    for (char c : utf8)
        name += Refused(c) ? '_' : c;
    name = Trimmed(std::move(name));
    if (name.empty()) name = "_";
    if (name.front() == '.') name.insert(0, "_");
    const size_t room = reserve < MaxNameBytes ? MaxNameBytes - reserve : 1;
    name.resize(CharacterCut(name, room));
    name = Trimmed(std::move(name));
    return name.empty() ? "_" : name;
}

std::string TNameSet::Take(std::string_view utf8, std::string_view suffix) {
    // Room for the suffix and the widest number a folder of this export may need.
    constexpr std::string_view WidestNumber = " (99999)";
    const std::string base = SafeName(utf8, suffix.size() + WidestNumber.size());
    std::string name = base + std::string(suffix);
    for (int n = 2; !Taken.insert(core::UpperCopy(name)).second; ++n)
        name = base + " (" + std::to_string(n) + ")" + std::string(suffix);
    return name;
}

} // namespace qwi
