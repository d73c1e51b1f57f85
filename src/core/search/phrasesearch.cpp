#include "core/search/phrasesearch.h"

#include "core/search/bodyscan.h"
#include "core/search/piecescan.h"
#include "core/search/searchbodies.h"
#include "core/search/searchfiles.h"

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

// The articles in catalogue order, with what the search needs of each.
struct TItem {
    uint8_t Department, Article;
    const TArticle* Entry;
};

std::vector<TItem> ItemsOf(const TCatalogue& catalogue) {
    std::vector<TItem> items;
    for (int d = 1; d <= catalogue.Count(); ++d) {
        const TDepartment& department = catalogue.Department(d);
        for (int a = 1; a <= department.Count; ++a)
            items.push_back(
                {static_cast<uint8_t>(d), static_cast<uint8_t>(a), &department.Article(a)});
    }
    return items;
}

// What one thread needs of its own: the open files and the buffers.
struct TWorker {
    TWorker(const std::string& directory, const TSearchFiles& files) : Bodies(directory, &files) {}
    TSearchBodies Bodies;
    TPieceScanBuffer Buffer;
    TBodyMatch Match;
};

// The read-only part of a search, shared by all its threads.
struct TSearchJob {
    std::string_view Phrase;
    uint16_t SearchIn;
    TPhraseScanner Scanner;
    std::string Directory;
    TSearchFiles Files;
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
        if (worker.Bodies.Start(article.Body, problem)) {
            scanned = ScanBodyPieces(worker.Bodies, job.Scanner, worker.Buffer, worker.Match);
            if (scanned == PieceScanFailed) problem = worker.Bodies.Problem();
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

TSearchResult SearchOnOneThread(const TSearchJob& job, const std::vector<TItem>& items,
                                const TSearchProgress& progress) {
    TSearchResult result;
    TWorker worker(job.Directory, job.Files);
    for (const TItem& item : items) {
        if (progress)
            progress(item.Department, item.Article, static_cast<uint16_t>(result.Hits.size()));
        TOutcome outcome = TestArticle(job, item, worker);
        Collect(outcome, result);
    }
    return result;
}

// The articles handed out one at a time to the workers, whose outcomes stand in catalogue
// order; the calling thread waits, tells the progress, and puts the result together.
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

    // Tells the progress every ProgressIntervalMs until the workers are done.
    TSearchResult Wait(const TSearchProgress& progress) {
        size_t frontier = 0;
        uint16_t found = 0;
        std::unique_lock lock(Mutex);
        const auto over = [this] { return Finished.load() == Items.size() || Running == 0; };
        while (!Changed.wait_for(lock, std::chrono::milliseconds(ProgressIntervalMs), over)) {
            if (!progress) continue;
            // The articles whose outcomes are in, from the front, without a gap.
            while (frontier < Items.size() && Done[frontier].load(std::memory_order_acquire) != 0) {
                if (Outcomes[frontier].What == TOutcome::Hit) ++found;
                ++frontier;
            }
            if (frontier == Items.size()) continue;
            const TItem& item = Items[frontier];
            lock.unlock();
            progress(item.Department, item.Article, found);
            lock.lock();
        }
        lock.unlock();
        Stop = true;
        for (std::thread& thread : Threads)
            thread.join();
        Threads.clear();
        if (Error) std::rethrow_exception(Error);
        TSearchResult result;
        for (TOutcome& outcome : Outcomes)
            Collect(outcome, result);
        return result;
    }

  private:
    void Work() {
        try {
            TWorker worker(Job.Directory, Job.Files);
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

TSearchResult SearchCatalogue(const TCatalogue& catalogue, std::string_view upperPhrase,
                              uint16_t searchIn, const std::string& directory,
                              const TSearchProgress& progress, const TSearchOptions& options) {
    const std::vector<TItem> items = ItemsOf(catalogue);
    // The bodies to be read: those of the articles whose fields do not hold the phrase.
    std::vector<std::string> names;
    uint64_t bodyBytes = 0;
    if ((searchIn & siBody) != 0) {
        for (const TItem& item : items) {
            THitKind kind = hkBody;
            if (FieldHit(*item.Entry, upperPhrase, searchIn, kind)) continue;
            names.push_back(item.Entry->Body.FileName);
            bodyBytes += item.Entry->Body.Length;
        }
    }
    // Opened while this is the process's only thread of the search: opened by many threads
    // at once, the files would make the kernel grow the table of handles under its workers.
    const TSearchJob job{upperPhrase, searchIn, TPhraseScanner(upperPhrase), directory,
                         TSearchFiles(directory, names)};
    unsigned threads = options.Threads;
    if (threads == 0) {
        // A thread for every few megabytes: a small magazine is read before more threads
        // would have started.
        constexpr uint64_t BytesPerThread = uint64_t{4} << 20;
        threads = static_cast<unsigned>(
            std::min<uint64_t>(AvailableCores(), 1 + bodyBytes / BytesPerThread));
    }
    // The catalogue fields alone are no work for threads.
    if (names.empty()) threads = 1;
    threads = static_cast<unsigned>(std::min<size_t>(threads, items.size()));
    if (threads > 1) {
        if (progress) progress(items.front().Department, items.front().Article, 0);
        TParallelSearch search(job, items);
        if (search.StartThreads(threads) > 0) return search.Wait(progress);
    }
    return SearchOnOneThread(job, items, progress);
}

} // namespace core
