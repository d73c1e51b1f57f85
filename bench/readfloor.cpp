// The floor of a body search: reads every given file from the page cache with pread in 32 KB
// pieces and touches every cache line of each piece, and does nothing else. No search that
// reads the same files through the kernel can go under it.
//
// Usage: readfloor [-j THREADS] FILE...   (-j 0, the default: one thread per core it may use)
// The files are handed out in spans of Span pieces (about one article body, as the search
// hands out articles) from a shared counter, so every thread stays busy to the end. Prints the sum
// of the touched bytes, so the reads cannot be left out.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t Piece = 32768, Line = 64, Span = 10;

struct TSpan {
    int File;
    off_t Offset, End;
};

unsigned Cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

int main(int argc, char** argv) {
    unsigned threads = 0;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "-j") == 0) {
        threads = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: readfloor [-j THREADS] FILE...\n");
        return 2;
    }
    if (threads == 0) threads = Cores();
    std::vector<int> files;
    std::vector<TSpan> spans;
    for (int i = first; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDONLY);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) {
            std::perror(argv[i]);
            return 1;
        }
        files.push_back(fd);
        constexpr auto SpanBytes = static_cast<off_t>(Piece * Span);
        for (off_t at = 0; at < info.st_size; at += SpanBytes)
            spans.push_back({fd, at, std::min(info.st_size, at + SpanBytes)});
    }
    std::atomic<size_t> next{0};
    std::atomic<uint64_t> total{0};
    const auto work = [&] {
        const auto buffer = std::make_unique<unsigned char[]>(Piece);
        uint64_t sum = 0;
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < spans.size();) {
            for (off_t offset = spans[i].Offset; offset < spans[i].End;
                 offset += static_cast<off_t>(Piece)) {
                const size_t want =
                    static_cast<size_t>(std::min(spans[i].End - offset, static_cast<off_t>(Piece)));
                const ssize_t got = ::pread(spans[i].File, buffer.get(), want, offset);
                for (ssize_t at = 0; at < got; at += static_cast<ssize_t>(Line))
                    sum += buffer[static_cast<size_t>(at)];
            }
        }
        total += sum;
    };
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();
    for (int fd : files)
        ::close(fd);
    std::printf("%llu\n", static_cast<unsigned long long>(total.load()));
    return 0;
}
