// The phrase search over the largest magazine the reader holds (32 files of 50 articles of
// about 30 KB, packed and scrambled, 25 departments of 64), with a phrase found nowhere: the
// core search as qwi runs it, the reader's search with its progress box, and the scan alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/loader.h"
#include "core/search/bodyscan.h"
#include "core/search/phrasesearch.h"
#include "framework/memory/memorybackend.h"
#include "framework/views/program.h"
#include "maximalmagazine.h"
#include "reader/search/runsearch.h"

using namespace core;
using namespace fw;
using namespace reader;

namespace {

constexpr size_t BodySize = 30000;
constexpr char Phrase[] = "magnetic quux";

const char* const Words[] = {
    "the",     "reader",  "shows",   "every",    "article", "of",     "magazine", "in",
    "a",       "window",  "disk",    "issue",    "drive",   "editor", "program",  "memory",
    "printer", "modem",   "screen",  "keyboard", "file",    "and",    "with",     "for",
    "letters", "review",  "games",   "music",    "chart",   "floppy", "hard",     "speed",
    "colour",  "monitor", "upgrade", "install",  "manual",  "user",   "words",    "text"};

// Prose lines, indented paragraphs and ruled lines, different for every article.
std::string ArticleBody(unsigned seed) {
    std::string body;
    unsigned state = seed * 2654435761u + 1;
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    for (int line = 0; body.size() < BodySize; ++line) {
        if (line % 17 == 16) {
            body.append(60, '\xC4');
        } else {
            if (line % 5 == 0) body.append(8, ' ');
            for (size_t start = body.size(); body.size() - start < 66;) {
                body += Words[next() % std::size(Words)];
                body += ' ';
            }
            body.pop_back();
        }
        body += "\r\n";
    }
    return body;
}

struct TMaximalMagazine {
    TMaximalMagazine() {
        WriteMaximalMagazine(
            Dir,
            [this](int n) {
                std::string body = ArticleBody(static_cast<unsigned>(n));
                TextBytes += body.size();
                return body;
            },
            false);
        Catalogue = LoadCatalogue(Dir.Path.string());
    }
    TTempDir Dir;
    TCatalogue Catalogue;
    size_t TextBytes = 0;
};

TMaximalMagazine& Magazine() {
    static TMaximalMagazine magazine;
    return magazine;
}

void BM_SearchCatalogue(benchmark::State& state) {
    TMaximalMagazine& m = Magazine();
    const std::string phrase = SearchPhrase(Phrase);
    for (auto _ : state) {
        TSearchResult result = SearchCatalogue(m.Catalogue, phrase, siAll, m.Dir.Path.string());
        if (!result.Hits.empty() || !result.Unsearched.empty()) state.SkipWithError("found");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(m.TextBytes));
}
BENCHMARK(BM_SearchCatalogue)->Unit(benchmark::kMillisecond);

// The reader's code path: the bodies found in the catalogue's directory, the progress box shown.
void BM_SearchInReader(benchmark::State& state) {
    TMaximalMagazine& m = Magazine();
    TMemoryBackend backend({80, 25});
    {
        TProgram program(&backend);
        for (auto _ : state) {
            // The clock moves on as it would: one flush of the box per search and one at its end.
            backend.AdvanceClock(1000);
            TSearchResult result =
                SearchWithProgress(program, m.Catalogue, SearchPhrase(Phrase), siAll);
            if (!result.Hits.empty()) state.SkipWithError("found");
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(m.TextBytes));
}
BENCHMARK(BM_SearchInReader)->Unit(benchmark::kMillisecond);

// The scan of one body already in memory.
void BM_ScanBody(benchmark::State& state) {
    const std::string body = ArticleBody(7);
    const TPhraseScanner scanner(SearchPhrase(Phrase));
    TBodyMatch match;
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanBody(body, scanner, match));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_ScanBody);

} // namespace

BENCHMARK_MAIN();
