// The phrase search over the catalogue: the fields and bodies of every article in department
// and article order, one hit per article. The reader's Search and `qwi search` both run it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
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

// One article found. Before, Line and After hold a body hit's context (empty otherwise),
// LineNumber the 1-based number of its hit line (0 otherwise).
struct THitRecord {
    uint8_t Department = 0;
    uint8_t Article = 0;
    THitKind Kind = hkBody;
    std::string Before, Line, After;
    uint32_t LineNumber = 0;

    bool operator==(const THitRecord&) const = default;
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

    bool operator==(const TUnsearched&) const = default;
};

struct TSearchResult {
    THitList Hits;
    std::vector<TUnsearched> Unsearched;
};

// Where the search is: the department and article numbers of the next article in catalogue
// order whose outcome is not known yet, and the number of articles found before it. Always
// told on the thread that called the search: with one thread before each article, with
// several at the start and then every ProgressIntervalMs (TSearchOptions::ProgressEveryMs)
// while the workers run.
using TSearchProgress = std::function<void(uint8_t department, uint8_t article, uint16_t found)>;

inline constexpr unsigned ProgressIntervalMs = 50;

struct TSearchOptions {
    // Threads that read and scan bodies; 0: one for every 4 MiB of bodies to read, up to
    // one per core this process may run on.
    unsigned Threads = 0;
    // How often the progress is told while several threads search (a test asks for more).
    unsigned ProgressEveryMs = ProgressIntervalMs;
};

// The cores this process may run on (its CPU affinity), at least 1.
unsigned AvailableCores();

// Searches the catalogue for the phrase (as SearchPhrase gives it) in the fields that
// searchIn names. Data files are opened by their catalogue names under directory ("." or
// empty: as they stand). No checksum is tested: a damaged body is searched as it is. A body
// that cannot be read is noted in Unsearched and the search goes on. The work on a body ends
// at its first match, so a packed body that would expand too far is found damaged only when
// no match comes first. The result is the same whatever the number of threads.
TSearchResult SearchCatalogue(const TCatalogue& catalogue, std::string_view upperPhrase,
                              uint16_t searchIn, const std::string& directory = ".",
                              const TSearchProgress& progress = {},
                              const TSearchOptions& options = {});

// One magazine of an archive: its catalogue (which outlives the search) and the directory its
// data files are opened under, as SearchCatalogue takes it.
struct TMagazineSearch {
    const TCatalogue* Catalogue;
    std::string Directory;
};

// Where a search over an archive is: the magazine (its index in the span), department and
// article of the next article in archive order (magazine by magazine, each in catalogue
// order) whose outcome is not known yet, and the articles found before it in all magazines.
// Told as TSearchProgress is.
using TArchiveProgress =
    std::function<void(size_t magazine, uint8_t department, uint8_t article, uint32_t found)>;

// SearchCatalogue over several magazines at once: one pool of threads reads the bodies of all
// of them, so a small magazine does not leave the cores idle while its pool starts and joins.
// One result per magazine, in the span's order, each exactly what SearchCatalogue gives for
// that magazine; options.Threads counts the bodies of all magazines.
std::vector<TSearchResult> SearchCatalogues(std::span<const TMagazineSearch> magazines,
                                            std::string_view upperPhrase, uint16_t searchIn,
                                            const TArchiveProgress& progress = {},
                                            const TSearchOptions& options = {});

} // namespace core
