// The phrase search over the catalogue: the fields and bodies of every article in department
// and article order, one hit per article. The reader's Search and `qwi search` both run it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class TCatalogue;

// Which fields are searched: the Search dialog's check boxes, one bit per item.
enum : uint16_t {
    siKeywords = 1,
    siAuthor = 2,
    siTitle = 4,
    siBody = 8,
    siAll = siKeywords | siAuthor | siTitle | siBody,
};

enum THitKind : uint8_t { hkBody = 1, hkAuthor = 2, hkTitle = 3, hkKeywords = 4 };

// One article found. Before, Line and After hold a body hit's context (empty otherwise).
struct THitRecord {
    uint8_t Department = 0;
    uint8_t Article = 0;
    THitKind Kind = hkBody;
    std::string Before, Line, After;
};

// The hits of one search, in the order found (by department, then by article).
using THitList = std::vector<THitRecord>;

// Empties the list and gives its memory back.
void FreeHits(THitList& hits);

// An article whose body could not be searched, and why ("Cannot open X: File not found.").
struct TUnsearched {
    uint8_t Department = 0;
    uint8_t Article = 0;
    std::string FileName;
    std::string Problem;
};

struct TSearchResult {
    THitList Hits;
    std::vector<TUnsearched> Unsearched;
};

// Told before each article is tested: its department and article numbers and the number of
// articles found so far.
using TSearchProgress = std::function<void(uint8_t department, uint8_t article, uint16_t found)>;

// Searches the catalogue for the phrase (as SearchPhrase gives it) in the fields that
// searchIn names. Data files are opened by their catalogue names under directory ("." or
// empty: as they stand). No checksum is tested: a damaged body is searched as it is. A body
// that cannot be read is noted in Unsearched and the search goes on.
TSearchResult SearchCatalogue(const TCatalogue& catalogue, std::string_view upperPhrase,
                              uint16_t searchIn, const std::string& directory = ".",
                              const TSearchProgress& progress = {});

} // namespace core
