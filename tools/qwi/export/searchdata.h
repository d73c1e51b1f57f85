// What the search page searches: every article's fields and body text, as the reader's search
// reads them, split into script files of about ChunkBytes that the page loads one after the
// other as the search proceeds.
#pragma once

#include "export/archive.h"

#include <functional>
#include <string>
#include <vector>

namespace qwi {

inline constexpr size_t ChunkBytes = 2u << 20;

inline constexpr char ArchiveDataFile[] = "search-data.js";

// The name of chunk n (1-based) of a magazine's data, in the magazine's folder.
std::string ChunkFile(size_t n);

// The body text of one article as the search reads it (no checksum test; a read that comes
// up short gives what was read). Complete: the whole text. Otherwise Text is what was read
// before the body turned out unreadable or damaged (a match there is still a hit) and
// Problem says why.
struct TSearchText {
    std::string Text;
    bool Complete = false;
    std::string Problem;
};

// Reads the bodies of one magazine for its search data.
class TSearchTextReader {
  public:
    explicit TSearchTextReader(const std::string& directory);
    ~TSearchTextReader();
    TSearchTextReader(const TSearchTextReader&) = delete;
    TSearchTextReader& operator=(const TSearchTextReader&) = delete;
    TSearchText Read(const core::TArticle& article);

  private:
    struct TState;
    std::unique_ptr<TState> State;
};

// Builds the chunks of one magazine: Add each article in catalogue order; a chunk full
// enough goes to write(n, script) at once, the last one at Finish, which returns the count.
class TChunkWriter {
  public:
    using TWrite = std::function<void(size_t number, const std::string& script)>;
    explicit TChunkWriter(TWrite write) : Write(std::move(write)) {}
    void Add(int department, int article, const core::TArticle& entry, const TSearchText& body);
    size_t Finish();

  private:
    void Flush();
    TWrite Write;
    std::string Script;
    size_t Chunks = 0;
};

// The data of the whole archive: the PC character set for the phrase, and each magazine's
// name, folder, department names and chunk count.
std::string ArchiveDataScript(const TArchive& archive, const std::vector<size_t>& chunks);

// The search page itself: the Search dialog's phrase and check boxes as a form, and the
// places the script fills in.
std::string SearchPageHtml();

} // namespace qwi
