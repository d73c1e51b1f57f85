#include "core/search/phrasesearch.h"

#include "core/search/bodyscan.h"
#include "core/search/piecescan.h"
#include "core/search/searchbodies.h"
#include "core/search/searchfiles.h"
#include "core/search/storedprobe.h"

#include "core/catalogue/bodyref.h"
#include "core/catalogue/catalogue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include <sched.h>
#include <sys/resource.h>

namespace core {

void FreeHits(THitList& hits) {
    THitList().swap(hits);
}

unsigned AvailableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// The first catalogue field that holds the phrase, in the order author, title, keywords.
bool FieldHit(const TArticle& article, std::string_view phrase, uint16_t searchIn, THitKind& kind) {
    if ((searchIn & siAuthor) != 0 && ContainsPhrase(article.Author, phrase)) {
        kind = hkAuthor;
    } else if ((searchIn & siTitle) != 0 && ContainsPhrase(article.Title, phrase)) {
        kind = hkTitle;
    } else if ((searchIn & siKeywords) != 0 && ContainsPhrase(article.Keywords, phrase)) {
        kind = hkKeywords;
    } else {
        return false;
    }
    return true;
}

// What the test of one article gave.
struct TOutcome {
    enum : uint8_t { None, Hit, Unsearched } What = None;
    THitRecord HitRecord;
    TUnsearched Problem;
};

// Data files opened once for all the threads of one search: a quarter of the handles this
// process may have, so that the threads keep room for files of their own (opened by many
// threads at once, files are slow to open), at least TSearchFiles::MaxShared and at most
// MostShared. An archive of many magazines holds many files.
size_t SharedFileBudget() {
    constexpr rlim_t MostShared = 4096;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return TSearchFiles::MaxShared;
    if (limit.rlim_cur == RLIM_INFINITY) return MostShared;
    return static_cast<size_t>(
        std::clamp<rlim_t>(limit.rlim_cur / 4, TSearchFiles::MaxShared, MostShared));
}

// The articles of every magazine in archive order, with what the search needs of each.
struct TItem {
    uint32_t Magazine; // its index among the magazines searched
    uint8_t Department, Article;
    const TArticle* Entry;
};

void AppendItems(const TCatalogue& catalogue, uint32_t magazine, std::vector<TItem>& items) {
    for (int d = 1; d <= catalogue.Count(); ++d) {
        const TDepartment& department = catalogue.Department(d);
        for (int a = 1; a <= department.Count; ++a)
            items.push_back({magazine, static_cast<uint8_t>(d), static_cast<uint8_t>(a),
                             &department.Article(a)});
    }
}

// What the search needs of one magazine: where its data files are, and those of them opened
// for all the threads.
struct TMagazineJob {
    std::string Directory;
    std::unique_ptr<TSearchFiles> Files;
};

// The read-only part of a search, shared by all its threads.
struct TSearchJob {
    std::string_view Phrase;
    uint16_t SearchIn;
    TPhraseScanner Scanner;
    std::vector<TMagazineJob> Magazines;
};

// What one thread needs of its own: the open files and the buffers.
class TWorker {
  public:
    explicit TWorker(const TSearchJob& job) : Probe(job.Scanner), Job(job) {}

    // The reader of the bodies of that magazine. Articles are handed out in archive order, so
    // a thread goes from one magazine to the next: it keeps the files of one at a time.
    TSearchBodies& Bodies(uint32_t magazine) {
        if (Reader == nullptr || magazine != ReaderMagazine) {
            Reader.reset();
            const TMagazineJob& m = Job.Magazines[magazine];
            Reader = std::make_unique<TSearchBodies>(m.Directory, m.Files.get());
            ReaderMagazine = magazine;
        }
        return *Reader;
    }

    TPieceScanBuffer Buffer;
    TBodyMatch Match;
    TStoredProbe Probe;

  private:
    const TSearchJob& Job;
    std::unique_ptr<TSearchBodies> Reader;
    uint32_t ReaderMagazine = 0;
};

TOutcome TestArticle(const TSearchJob& job, const TItem& item, TWorker& worker) {
    TOutcome outcome;
    const TArticle& article = *item.Entry;
    THitKind kind = hkBody;
    if (FieldHit(article, job.Phrase, job.SearchIn, kind)) {
        outcome.What = TOutcome::Hit;
        outcome.HitRecord = {item.Department, item.Article, kind, {}, {}, {}, 0};
        return outcome;
    }
    if ((job.SearchIn & siBody) == 0) return outcome;
    std::string problem;
    TPieceScanOutcome scanned = PieceScanFailed;
    try {
        TSearchBodies& bodies = worker.Bodies(item.Magazine);
        if (bodies.Start(article.Body, problem)) {
            // Most bodies hold no match: their stored bytes can show it before any is
            // expanded. The empty phrase matches every text.
            if (job.Scanner.Length() > 0 && bodies.CannotHold(worker.Probe)) {
                scanned = PieceScanNoMatch;
            } else {
                scanned = ScanBodyPieces(bodies, job.Scanner, worker.Buffer, worker.Match);
                if (scanned == PieceScanFailed) problem = bodies.Problem();
            }
        }
    } catch (const std::bad_alloc&) {
        scanned = PieceScanFailed;
        problem = "Not enough memory to search an article of " + article.Body.FileName + ".";
    }
    if (scanned == PieceScanFailed) {
        outcome.What = TOutcome::Unsearched;
        outcome.Problem = {item.Department, item.Article, article.Body.FileName,
                           std::move(problem)};
    } else if (scanned == PieceScanMatch) {
        TBodyMatch& m = worker.Match;
        outcome.What = TOutcome::Hit;
        outcome.HitRecord = {item.Department,     item.Article,      hkBody,
                             std::move(m.Before), std::move(m.Line), std::move(m.After),
                             m.LineNumber};
    }
    return outcome;
}

void Collect(TOutcome& outcome, TSearchResult& result) {
    if (outcome.What == TOutcome::Hit) result.Hits.push_back(std::move(outcome.HitRecord));
    if (outcome.What == TOutcome::Unsearched)
        result.Unsearched.push_back(std::move(outcome.Problem));
}

using TResults = std::vector<TSearchResult>;

TResults SearchOnOneThread(const TSearchJob& job, const std::vector<TItem>& items,
                           const TArchiveProgress& progress) {
    TResults results(job.Magazines.size());
    TWorker worker(job);
    uint32_t found = 0;
    for (const TItem& item : items) {
        if (progress) progress(item.Magazine, item.Department, item.Article, found);
        TOutcome outcome = TestArticle(job, item, worker);
        if (outcome.What == TOutcome::Hit) ++found;
        Collect(outcome, results[item.Magazine]);
    }
    return results;
}

// The articles handed out one at a time to the workers, whose outcomes stand in archive
// order; the calling thread waits, tells the progress, and puts the results together.
class TParallelSearch {
  public:
    TParallelSearch(const TSearchJob& job, const std::vector<TItem>& items)
        : Job(job), Items(items), Outcomes(items.size()),
          Done(std::make_unique<std::atomic<uint8_t>[]>(items.size())) {}

    ~TParallelSearch() {
        Stop = true;
        for (std::thread& thread : Threads)
            thread.join();
    }
    TParallelSearch(const TParallelSearch&) = delete;
    TParallelSearch& operator=(const TParallelSearch&) = delete;

    // The threads that could be started (none when the system has none to give).
    size_t StartThreads(unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            try {
                std::lock_guard lock(Mutex);
                Threads.emplace_back([this] { Work(); });
                ++Running;
            } catch (const std::system_error&) {
                break;
            }
        }
        return Threads.size();
    }

    // Tells the progress every `everyMs` until the workers are done.
    TResults Wait(const TArchiveProgress& progress, unsigned everyMs) {
        size_t frontier = 0;
        uint32_t found = 0;
        std::unique_lock lock(Mutex);
        const auto over = [this] { return Finished.load() == Items.size() || Running == 0; };
        while (!Changed.wait_for(lock, std::chrono::milliseconds(everyMs), over)) {
            if (!progress) continue;
            // The articles whose outcomes are in, from the front, without a gap.
            while (frontier < Items.size() && Done[frontier].load(std::memory_order_acquire) != 0) {
                if (Outcomes[frontier].What == TOutcome::Hit) ++found;
                ++frontier;
            }
            if (frontier == Items.size()) continue;
            const TItem& item = Items[frontier];
            lock.unlock();
            progress(item.Magazine, item.Department, item.Article, found);
            lock.lock();
        }
        lock.unlock();
        Stop = true;
        for (std::thread& thread : Threads)
            thread.join();
        Threads.clear();
        if (Error) std::rethrow_exception(Error);
        TResults results(Job.Magazines.size());
        for (size_t i = 0; i < Items.size(); ++i)
            Collect(Outcomes[i], results[Items[i].Magazine]);
        return results;
    }

  private:
    void Work() {
        try {
            TWorker worker(Job);
            while (!Stop) {
                const size_t i = Next.fetch_add(1, std::memory_order_relaxed);
                if (i >= Items.size()) break;
                Outcomes[i] = TestArticle(Job, Items[i], worker);
                // No lock for each article: short ones would make the threads queue for it.
                Done[i].store(1, std::memory_order_release);
                if (Finished.fetch_add(1) + 1 == Items.size()) {
                    std::lock_guard lock(Mutex);
                    Changed.notify_all();
                }
            }
        } catch (...) {
            std::lock_guard lock(Mutex);
            if (!Error) Error = std::current_exception();
            Stop = true;
        }
        std::lock_guard lock(Mutex);
        if (--Running == 0) Changed.notify_all();
    }

    const TSearchJob& Job;
    const std::vector<TItem>& Items;
    std::vector<TOutcome> Outcomes; // each written by the one worker that took its article
    std::atomic<size_t> Next{0};
    std::atomic<bool> Stop{false};
    std::vector<std::thread> Threads;

    std::unique_ptr<std::atomic<uint8_t>[]> Done; // set once the article's outcome is in
    std::atomic<size_t> Finished{0};

    std::mutex Mutex; // guards what follows, and the wait for the workers
    std::condition_variable Changed;
    size_t Running = 0;
    std::exception_ptr Error;
};

} // namespace

TResults SearchCatalogues(std::span<const TMagazineSearch> magazines, std::string_view upperPhrase,
                          uint16_t searchIn, const TArchiveProgress& progress,
                          const TSearchOptions& options) {
    TSearchJob job{upperPhrase, searchIn, TPhraseScanner(upperPhrase), {}};
    std::vector<TItem> items;
    uint64_t bodyBytes = 0;
    bool anyBody = false;
    size_t shared = 0;
    const size_t budget = SharedFileBudget();
    for (size_t m = 0; m < magazines.size(); ++m) {
        const size_t first = items.size();
        AppendItems(*magazines[m].Catalogue, static_cast<uint32_t>(m), items);
        // The bodies to be read: those of the articles whose fields do not hold the phrase.
        std::vector<std::string> names;
        if ((searchIn & siBody) != 0) {
            for (size_t i = first; i < items.size(); ++i) {
                THitKind kind = hkBody;
                if (FieldHit(*items[i].Entry, upperPhrase, searchIn, kind)) continue;
                names.push_back(items[i].Entry->Body.FileName);
                bodyBytes += items[i].Entry->Body.Length;
            }
        }
        anyBody = anyBody || !names.empty();
        // Opened while this is the process's only thread of the search: opened by many
        // threads at once, the files would make the kernel grow the table of handles under
        // its workers. The first magazines' files are shared; past the budget the threads
        // open their own, one magazine's at a time.
        TMagazineJob magazine{magazines[m].Directory, nullptr};
        if (!names.empty() && shared < budget) {
            magazine.Files =
                std::make_unique<TSearchFiles>(magazine.Directory, names, budget - shared);
            shared += magazine.Files->Count();
        }
        job.Magazines.push_back(std::move(magazine));
    }
    unsigned threads = options.Threads;
    if (threads == 0) {
        // A thread for every few megabytes: a small magazine is read before more threads
        // would have started.
        constexpr uint64_t BytesPerThread = uint64_t{4} << 20;
        threads = static_cast<unsigned>(
            std::min<uint64_t>(AvailableCores(), 1 + bodyBytes / BytesPerThread));
    }
    // The catalogue fields alone are no work for threads.
    if (!anyBody) threads = 1;
    threads = static_cast<unsigned>(std::min<size_t>(threads, items.size()));
    if (threads > 1) {
        const TItem& front = items.front();
        if (progress) progress(front.Magazine, front.Department, front.Article, 0);
        TParallelSearch search(job, items);
        if (search.StartThreads(threads) > 0) return search.Wait(progress, options.ProgressEveryMs);
    }
    return SearchOnOneThread(job, items, progress);
}

TSearchResult SearchCatalogue(const TCatalogue& catalogue, std::string_view upperPhrase,
                              uint16_t searchIn, const std::string& directory,
                              const TSearchProgress& progress, const TSearchOptions& options) {
    const TMagazineSearch magazine{&catalogue, directory};
    TArchiveProgress told;
    if (progress) {
        told = [&progress](size_t, uint8_t department, uint8_t article, uint32_t found) {
            progress(department, article, static_cast<uint16_t>(found));
        };
    }
    return std::move(
        SearchCatalogues(std::span(&magazine, 1), upperPhrase, searchIn, told, options).front());
}

} // namespace core
