#include "core/search/searchbodies.h"

#include "core/body/bodyread.h"
#include "core/catalogue/scramble.h"
#include "core/common/binaryfile.h"
#include "core/common/runerror.h"
#include "core/search/searchfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <sys/stat.h>

namespace core {

namespace {

std::string DamagedText(const std::string& path) {
    return "An article body in " + path + " is damaged.";
}

// A data file that is there but is no regular file (a FIFO would block the read, a device
// could be endless): never opened.
struct TNotRegular {};

std::string NotRegularText(const std::string& path) {
    return "Cannot open " + path + ": it is not a regular file.";
}

} // namespace

TSearchBodies::TSearchBodies(std::string directory, const TSearchFiles* shared)
    : Directory(std::move(directory)), Shared(shared) {
    if (Directory == ".") Directory.clear();
    if (!Directory.empty() && Directory.back() != '/') Directory += '/';
}

TSearchBodies::~TSearchBodies() = default;

TSearchBodies::TFileAt TSearchBodies::Open(const std::string& name) {
    if (Shared != nullptr) {
        if (const TSearchFiles::TFile* file = Shared->Find(name))
            return {file->File.get(), file->Size};
    }
    for (TOpenFile& file : Files) {
        if (file.Name == name) return {file.File.get(), file.Size};
    }
    if (Files.size() >= MaxOpenFiles) Files.erase(Files.begin());
    const std::string path = Path(name);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        throw TNotRegular{};
    TOpenFile file;
    file.Name = name;
    try {
        file.File = std::make_unique<TBinaryFile>(path, path);
    } catch (const TRunError& error) {
        // Out of file handles: the files kept open for speed give way.
        if ((error.OsError != EMFILE && error.OsError != ENFILE) || Files.empty()) throw;
        Files.clear();
        file.File = std::make_unique<TBinaryFile>(path, path);
    }
    file.Size = file.File->Size();
    Files.push_back(std::move(file));
    return {Files.back().File.get(), Files.back().Size};
}

char* TSearchBodies::StoredBuffer(size_t size) {
    if (size > StoredCapacity) {
        const size_t capacity = std::max(size, StoredCapacity * 2);
        Stored.reset();
        StoredCapacity = 0;
        Stored = std::make_unique_for_overwrite<char[]>(capacity);
        StoredCapacity = capacity;
    }
    return Stored.get();
}

template <class TUse>
bool TSearchBodies::UseBodyFile(const TBodyRef& body, std::string& problem, TUse&& use) {
    // The path is only for messages: built when one is needed, not for every body.
    const auto path = [&] { return Path(body.FileName); };
    bool opened = false;
    try {
        const TFileAt file = Open(body.FileName);
        opened = true;
        // The reader's bound: a longer body is damaged, whatever the file holds at its place.
        if (body.Length > MaxStoredLength) {
            problem = DamagedText(path());
            return false;
        }
        // Only what the file holds is read: a length past its end is a short read.
        const uint64_t available =
            body.Offset < file.Size ? std::min<uint64_t>(body.Length, file.Size - body.Offset) : 0;
        return use(*file.File, static_cast<size_t>(available));
    } catch (const TRunError& error) {
        problem = (opened ? "Cannot read " : "Cannot open ") + path() + ": " +
                  RunErrorReason(error) + ".";
        // A file that failed is opened afresh for its next body.
        std::erase_if(Files, [&](const TOpenFile& f) { return f.Name == body.FileName; });
    } catch (const TNotRegular&) {
        problem = NotRegularText(path());
    } catch (const std::bad_alloc&) {
        problem = "Not enough memory to search an article of " + path() + ".";
    }
    return false;
}

bool TSearchBodies::Start(const TBodyRef& body, std::string& problem) {
    Body = nullptr;
    File = nullptr;
    return UseBodyFile(body, problem, [&](const TBinaryFile& file, size_t available) {
        if (body.Packed) StoredBuffer(StoredPiece);
        Body = &body;
        File = &file;
        Packets.Reset(body.Scrambled);
        StoredNext = body.Offset;
        StoredLeft = available;
        Given = InPos = InEnd = Kept = KeptAt = 0;
        StoredWant = FirstStoredPiece;
        return true;
    });
}

// The next stored bytes of a packed body; false at the end of the block.
bool TSearchBodies::Refill() {
    if (StoredLeft == 0) return false;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(StoredLeft, StoredWant));
    StoredWant = StoredPiece;
    const size_t got = File->ReadAt(Stored.get(), want, StoredNext);
    StoredNext += got;
    StoredLeft = got < want ? 0 : StoredLeft - got;
    InPos = 0;
    InEnd = got;
    return got > 0;
}

bool TSearchBodies::CannotHold(TStoredProbe& probe) {
    if (File == nullptr) return false;
    probe.Reset(Body->Packed);
    const uint64_t start = StoredNext, available = StoredLeft;
    size_t pieces = 0;
    bool failed = false;
    try {
        StoredBuffer(StoredPiece);
        // In the pieces the scan reads, the first one small: a phrase whose bytes are
        // everywhere is seen in it, and the scan then takes it from the buffer. Each piece
        // starts on the key's start; a short read ends the text there, as it does for the scan.
        while (!probe.SawBoth() && Refill()) {
            ++pieces;
            probe.Take(reinterpret_cast<const uint8_t*>(Stored.get()), InEnd, Body->Scrambled);
        }
    } catch (const TRunError&) {
        failed = true;
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (!failed && !probe.SawBoth() && probe.Text() <= MaxExpandedLength) {
        File = nullptr;
        Body = nullptr;
        return true;
    }
    // The scan reads the body from its start: its first piece from the buffer when that is all
    // that was read (Refill left it there), else from the file again, where a failure is met
    // again and told.
    if (failed || pieces != 1) {
        StoredNext = start;
        StoredLeft = available;
        StoredWant = FirstStoredPiece;
        InPos = InEnd = 0;
    }
    // A plain body's pieces are read into the text's own buffer: the one kept is copied there.
    Kept = Body->Packed ? 0 : InEnd;
    KeptAt = 0;
    if (!Body->Packed) InEnd = 0;
    return false;
}

bool TSearchBodies::Next(char* out, size_t capacity, size_t& produced) {
    produced = 0;
    if (File == nullptr) return true;
    try {
        if (Body->Packed) {
            // A packet may straddle two stored pieces and two pieces of text: the expander
            // keeps the one at hand between calls.
            while (produced < capacity) {
                if (InPos == InEnd) Refill();
                size_t used = 0;
                const size_t made =
                    Packets.Expand(reinterpret_cast<const uint8_t*>(Stored.get()) + InPos,
                                   InEnd - InPos, used, out + produced, capacity - produced);
                // Nothing taken and nothing made: the stream has ended.
                if (made == 0 && used == 0) break;
                produced += made;
                InPos += used;
            }
            Given += produced;
            if (Given > MaxExpandedLength) {
                PieceProblem = DamagedText(Path(Body->FileName));
                return false;
            }
            return true;
        }
        // Whole key periods, so that each piece descrambles on its own.
        capacity -= capacity % ScrambleKeyLength;
        if (Kept > 0) {
            // The first stored piece, read already: given from the buffer.
            produced = std::min(Kept, capacity);
            std::memcpy(out, Stored.get() + KeptAt, produced);
            if (Body->Scrambled) Descramble(reinterpret_cast<uint8_t*>(out), produced);
            KeptAt += produced;
            Kept -= produced;
            return true;
        }
        if (StoredLeft == 0) return true;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(StoredLeft, capacity));
        produced = File->ReadAt(out, want, StoredNext);
        if (Body->Scrambled) Descramble(reinterpret_cast<uint8_t*>(out), produced);
        StoredNext += produced;
        StoredLeft = produced < want ? 0 : StoredLeft - produced;
        return true;
    } catch (const TRunError& error) {
        PieceProblem = "Cannot read " + Path(Body->FileName) + ": " + RunErrorReason(error) + ".";
        const std::string name = Body->FileName;
        std::erase_if(Files, [&](const TOpenFile& f) { return f.Name == name; });
        File = nullptr;
        Body = nullptr;
    }
    return false;
}

} // namespace core
