/*
 * Builds an index file in memory and, separately, writes bytes to disk so that the old file stays
 * in place until the new one is complete. BuildIndexFile packs and scrambles each body, appends it
 * and records its place in the table, which is scrambled last. WriteFileAtomically fills a
 * temporary file beside the target and renames it over it; until then a failure throws and the
 * temporary file is removed.
 */
#include "catalogue/indexwriter.h"

#include "catalogue/indexfile.h"
#include "catalogue/scramble.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// A count byte of 1 to 128 starts a literal and a larger one a run, so a run stops at 127: 128 +
// 127 is 255, the largest byte.
constexpr size_t MaxLiteral = 128, MaxRun = 127;
// Shorter runs cost as much packed as they do inside a literal.
constexpr size_t MinRun = 3;

void FlushLiteral(std::vector<uint8_t>& out, const uint8_t* start, size_t count) {
    if (count == 0) return;
    out.push_back(static_cast<uint8_t>(count));
    out.insert(out.end(), start, start + count);
}

} // namespace

// Scans for runs and lets other bytes gather from literalStart until a run, a full literal or the
// end flushes them. "aaab" becomes 131, 'a', 1, 'b'.
std::vector<uint8_t> PackRuns(const std::vector<uint8_t>& text) {
    std::vector<uint8_t> out;
    // Room for the worst case, text without runs, which costs one count byte for each 128 bytes
    // begun.
    out.reserve(text.size() + text.size() / MaxLiteral + 1);
    const uint8_t* data = text.data();
    const size_t size = text.size();
    size_t literalStart = 0, i = 0;
    while (i < size) {
        size_t run = 1;
        while (i + run < size && run < MaxRun && data[i + run] == data[i])
            ++run;
        if (run >= MinRun) {
            FlushLiteral(out, data + literalStart, i - literalStart);
            out.push_back(static_cast<uint8_t>(128 + run));
            out.push_back(data[i]);
            i += run;
            literalStart = i;
        } else {
            // Moves on by a single byte even when two are equal, so the bytes of a short run join
            // the literal.
            ++i;
            if (i - literalStart == MaxLiteral) {
                FlushLiteral(out, data + literalStart, MaxLiteral);
                literalStart = i;
            }
        }
    }
    FlushLiteral(out, data + literalStart, i - literalStart);
    return out;
}

uint32_t ByteSum(const std::vector<uint8_t>& bytes) {
    uint32_t sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    return sum;
}

std::vector<uint8_t> BuildIndexFile(const std::vector<TArticleSource>& articles) {
    if (articles.size() > static_cast<size_t>(MaxIndexEntries)) {
        throw std::invalid_argument("an index file holds at most 50 articles, not " +
                                    std::to_string(articles.size()));
    }
    const size_t count = articles.size();
    // The table's size follows from the count alone, so its room is set aside first and body
    // offsets are final when they are computed.
    const size_t tableEnd = 2 + IndexEntrySize * count;
    std::vector<uint8_t> file(tableEnd, 0);
    file[0] = static_cast<uint8_t>(count);
    file[1] = static_cast<uint8_t>(count >> 8);

    for (size_t n = 0; n < count; ++n) {
        const TArticleSource& source = articles[n];
        std::vector<uint8_t> stored(source.Body.begin(), source.Body.end());
        // Packing comes before scrambling, since scrambling would break up the runs; a reader has
        // to undo them in the opposite order. Descramble serves for scrambling too, so it must
        // stay its own inverse.
        if (source.Pack) stored = PackRuns(stored);
        if (source.Scramble) Descramble(stored.data(), stored.size());

        const uint64_t offset = static_cast<uint64_t>(file.size()) + source.Gap;
        const std::string which = "article " + std::to_string(n + 1);
        if (offset + stored.size() > UINT32_MAX) {
            throw std::invalid_argument(which + ": the file would grow past 4 GiB");
        }
        // An offset or length of 65535 still fits a record that is not extended; 65536 is refused,
        // as the casts below would cut it to 0.
        if (!source.Extended && (offset > UINT16_MAX || stored.size() > UINT16_MAX)) {
            throw std::invalid_argument(
                which + ": a 16-bit record cannot describe a body at offset " +
                std::to_string(offset) + " of " + std::to_string(stored.size()) + " bytes");
        }

        TIndexEntry entry;
        entry.Title = source.Title;
        entry.Date = source.Date;
        entry.Author = source.Author;
        entry.Keywords = source.Keywords;
        entry.Department = source.Department;
        entry.OrderKey = source.OrderKey;
        entry.OrderWeight = source.OrderWeight;
        entry.OrderByWeight = source.OrderByWeight ? 1 : 0;
        entry.Packed = source.Pack ? 1 : 0;
        entry.Plain = source.Scramble ? 0 : 1;
        entry.Extended = source.Extended ? 1 : 0;
        if (source.Extended) {
            entry.Offset32 = static_cast<uint32_t>(offset);
            entry.Length32 = static_cast<uint32_t>(stored.size());
            // The sum covers the bytes as stored, after packing and scrambling, and only extended
            // records get one.
            entry.Checksum = ByteSum(stored);
        } else {
            entry.Offset16 = static_cast<uint16_t>(offset);
            entry.Length16 = static_cast<uint16_t>(stored.size());
        }
        // The address is taken anew for each article because growing the file below may move its
        // buffer.
        EncodeIndexEntry(entry, file.data() + 2 + IndexEntrySize * n);

        // Fills the gap with zeros, so the body lands exactly at the recorded offset.
        file.resize(static_cast<size_t>(offset), 0);
        file.insert(file.end(), stored.begin(), stored.end());
    }
    // Only once all records are encoded; the two count bytes stay plain.
    Descramble(file.data() + 2, IndexEntrySize * count);
    return file;
}

namespace {

// Removes the temporary file unless the write got as far as the rename.
struct TTemporaryFile {
    std::string Path;
    int Handle = -1;
    bool Kept = false;
    ~TTemporaryFile() {
        if (Handle >= 0) ::close(Handle);
        if (!Kept && !Path.empty()) ::unlink(Path.c_str());
    }
};

[[noreturn]] void Fail(int err, const std::string& path) {
    throw std::system_error(err, std::generic_category(), path);
}

// The file a name stands for: a symbolic link is followed, so that the file it links to is
// replaced and the link stays (the new file is renamed over its target).
std::string ReplaceTarget(const std::string& path) {
    namespace fs = std::filesystem;
    // Bounds the walk when links form a loop; the path reached by then is used.
    constexpr int MaxLinkHops = 40;
    std::error_code ec;
    fs::path p(path);
    for (int hops = 0; hops < MaxLinkHops && fs::is_symlink(p, ec); ++hops) {
        const fs::path link = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative link counts from the directory of the link, not from the working directory.
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return p.string();
}

} // namespace

void WriteFileAtomically(const std::string& name, const std::vector<uint8_t>& bytes) {
    static std::atomic<unsigned> serial{0};
    const std::string path = ReplaceTarget(name);
    // The rename would replace a read-only file without asking; refuse it as a write would.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) Fail(EACCES, name);
    TTemporaryFile temp;
    for (int attempt = 0; temp.Handle < 0; ++attempt) {
        std::string candidate =
            path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
        // O_EXCL makes a taken name fail instead of opening another file. Only that failure is
        // retried, with a new serial, and Path is set only after success, so cleanup cannot remove
        // a file made by someone else.
        temp.Handle = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temp.Handle >= 0) {
            temp.Path = candidate;
        } else if (errno != EEXIST || attempt > 100) {
            Fail(errno, path);
        }
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(temp.Handle, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            Fail(errno, path);
        }
        // A write may take only part of the bytes; the loop goes on from there.
        done += static_cast<size_t>(put);
    }
    // A replaced file keeps its permission bits (a private file stays private).
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        if (::fchmod(temp.Handle, old.st_mode & 07777) != 0) Fail(errno, path);
    // The data must reach the disk before the rename gives it the final name.
    if (::fsync(temp.Handle) != 0) Fail(errno, path);
    int handle = temp.Handle;
    // Cleared before the close, so the destructor does not close the handle again if this close
    // fails.
    temp.Handle = -1;
    if (::close(handle) != 0) Fail(errno, path);
    // The temporary file shares the target's directory and so its file system, which a rename
    // needs.
    if (::rename(temp.Path.c_str(), path.c_str()) != 0) Fail(errno, path);
    temp.Kept = true;
}
