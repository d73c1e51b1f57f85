// The two costs the reader pays on real data: loading the largest catalogue it can hold, and
// turning a long packed, scrambled article into text.
#include "../tests/support/tempdir.h"
#include "core/body/bodyread.h"
#include "core/body/lines.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/indexfile.h"
#include "core/catalogue/indexwriter.h"
#include "core/catalogue/loader.h"
#include "core/catalogue/scramble.h"
#include "maximalmagazine.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace core;

namespace {

// Article text as the magazine has it: prose lines, indentation and ruled lines.
std::string ArticleText(size_t size) {
    static const char* words[] = {"the",      "reader", "shows", "every",  "article", "of",
                                  "magazine", "in",     "a",     "window", "disk",    "issue"};
    // Builds whole lines until at least `size` bytes are there, then cuts to exactly `size`. With
    // 200 the first four lines take 62, 63, 47 and 71 bytes, 243 in all, so the last line ends
    // early and has no line break.
    std::string text;
    for (size_t line = 0; text.size() < size; ++line) {
        if (line % 17 == 0) {
            text += std::string(60, '\xC4') + "\r\n";
            continue;
        }
        text += std::string(line % 5 == 0 ? 8 : 0, ' ');
        for (size_t w = 0; w < 11; ++w) {
            text += words[(line * 7 + w * 3) % 12];
            text += ' ';
        }
        text += "\r\n";
    }
    text.resize(size);
    return text;
}

struct TMaximalMagazine {
    TTempDir Dir;
    TMaximalMagazine() {
        // Every article gets the same 200 bytes, whatever its number. The final `true` gives one
        // department an order by weight, so loading meets both kinds of ordering.
        WriteMaximalMagazine(
            Dir, [](int) { return ArticleText(200); }, true);
    }
};

// The magazine is written before the loop, so its cost stays out of the timing.
void BM_LoadMaximalCatalogue(benchmark::State& state) {
    TMaximalMagazine magazine;
    const std::string directory = magazine.Dir.Path.string();
    for (auto _ : state) {
        TLoadReport report;
        TCatalogue catalogue = LoadCatalogue(directory, report);
        benchmark::DoNotOptimize(catalogue);
        // A refused file or a missing department would make the load look cheaper than it is, so
        // such a run is reported as an error. SkipWithError does not leave the loop by itself,
        // hence the break.
        if (catalogue.Count() != MaxDepartments || report.Skipped() != 0) {
            state.SkipWithError("catalogue not maximal");
            break;
        }
    }
}
BENCHMARK(BM_LoadMaximalCatalogue)->Unit(benchmark::kMillisecond);

// What the reader does before it takes the terminal: every index file opened and checked.
void BM_CheckMaximalIndexFiles(benchmark::State& state) {
    TMaximalMagazine magazine;
    const std::string directory = magazine.Dir.Path.string();
    for (auto _ : state) {
        // Catalogue and loader are new on each turn, so no turn starts from the results of the one
        // before. The catalogue is declared first and so outlives the loader built on it.
        TCatalogue catalogue;
        TCatalogueLoader loader(catalogue);
        std::vector<TCheckedIndexFile> files = loader.CheckIndexFiles(directory);
        if (files.size() != MaximalFiles) {
            state.SkipWithError("not every file checked");
            break;
        }
        benchmark::DoNotOptimize(files);
    }
}
BENCHMARK(BM_CheckMaximalIndexFiles)->Unit(benchmark::kMillisecond);

// One article of 60 KB in three forms: the plain Text, the Stored bytes as they lie in the index
// file, and the file itself in Dir.
struct TLongArticle {
    TTempDir Dir;
    std::string Text = ArticleText(60 * 1024);
    TIndexEntry Entry;
    std::string Stored;
    TLongArticle() {
        TArticleSource source;
        source.Title = "Long article";
        source.Department = "Features";
        source.Body = Text;
        std::vector<uint8_t> file = BuildIndexFile({source});
        Entry = DecodeIndexImage(file).Entries.at(0);
        // Takes everything from the body's offset to the end of the file. This is the body alone
        // only while the file is built from a single source.
        Stored.assign(file.begin() + Entry.Body.Offset, file.end());
        Dir.Write("LONG.QWI", file);
    }
};

// Checksum, descramble and expand over bytes already in memory.
void BM_DecodeArticleBody(benchmark::State& state) {
    TLongArticle article;
    std::string stored, text;
    for (auto _ : state) {
        // Decoding gets a fresh copy each turn, so article.Stored stays as built. The copy is part
        // of the measured time; both strings live outside the loop so their memory can be reused.
        stored = article.Stored;
        TBodyOutcome outcome = DecodeArticleBody(stored, article.Entry.Body, text);
        if (outcome != BodyOk || text.size() != article.Text.size()) {
            state.SkipWithError("pipeline failed");
            break;
        }
        benchmark::DoNotOptimize(text.data());
    }
    // The rate counts stored bytes, not expanded text, as in the other steps that work on the
    // stored form, so their figures can be compared.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(article.Stored.size()));
}
BENCHMARK(BM_DecodeArticleBody);

// The whole pipeline as the reader runs it, file open and read included.
void BM_ReadArticleBody(benchmark::State& state) {
    TLongArticle article;
    TBodyRef body = article.Entry.Body;
    // Entry was decoded from the image in memory. Its offset also fits the file on disk, which
    // holds the same bytes, so only the name has to be set.
    body.FileName = article.Dir.File("LONG.QWI");
    std::string text;
    for (auto _ : state) {
        TBodyOutcome outcome = ReadArticleBody(body, text);
        if (outcome != BodyOk || text.size() != article.Text.size()) {
            state.SkipWithError("pipeline failed");
            break;
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(article.Stored.size()));
}
BENCHMARK(BM_ReadArticleBody);

// The pipeline's steps one at a time, to show where its time goes.
void BM_ChecksumMatches(benchmark::State& state) {
    TLongArticle article;
    const auto* bytes = reinterpret_cast<const uint8_t*>(article.Stored.data());
    for (auto _ : state) {
        // The checksum is taken over the bytes as stored, still scrambled and packed.
        bool match = ChecksumMatches(bytes, article.Stored.size(), article.Entry.Checksum);
        benchmark::DoNotOptimize(match);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(article.Stored.size()));
}
BENCHMARK(BM_ChecksumMatches);

void BM_Descramble(benchmark::State& state) {
    TLongArticle article;
    auto* bytes = reinterpret_cast<uint8_t*>(article.Stored.data());
    for (auto _ : state) {
        // Works in place and the buffer is not restored, so from the second turn on the input is
        // the previous turn's output; only its length stays the same.
        Descramble(bytes, article.Stored.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(article.Stored.size()));
}
BENCHMARK(BM_Descramble);

void BM_ExpandRuns(benchmark::State& state) {
    TLongArticle article;
    auto* bytes = reinterpret_cast<uint8_t*>(article.Stored.data());
    // Done once, outside the timing: runs can be expanded only from descrambled bytes.
    Descramble(bytes, article.Stored.size());
    std::string text;
    for (auto _ : state) {
        ExpandRuns(bytes, article.Stored.size(), text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(article.Stored.size()));
}
BENCHMARK(BM_ExpandRuns);

void BM_SplitArticleLines(benchmark::State& state) {
    TLongArticle article;
    for (auto _ : state) {
        size_t lines = 0;
        // The callback only counts, so the figure holds the splitting without the cost of storing
        // lines.
        SplitArticleLines(article.Text, [&lines](std::string_view) { ++lines; });
        benchmark::DoNotOptimize(lines);
    }
    // Counts expanded text, unlike the steps above, since splitting starts from the plain text.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(article.Text.size()));
}
BENCHMARK(BM_SplitArticleLines);

} // namespace

// Defines main, so it has to stand outside the unnamed namespace. The benchmarks inside are still
// found, because each BENCHMARK line registers its function at program start.
BENCHMARK_MAIN();
