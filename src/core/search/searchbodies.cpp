#include "core/search/searchbodies.h"

#include "core/body/body.h"
#include "core/catalogue/scramble.h"
#include "core/common/binaryfile.h"
#include "core/common/runerror.h"

#include <algorithm>
#include <cerrno>
#include <new>

namespace core {

namespace {

std::string DamagedText(const std::string& path) {
    return "An article body in " + path + " is damaged.";
}

} // namespace

TSearchBodies::TSearchBodies(std::string directory) : Directory(std::move(directory)) {
    if (Directory == ".") Directory.clear();
    if (!Directory.empty() && Directory.back() != '/') Directory += '/';
}

TSearchBodies::~TSearchBodies() = default;

TSearchBodies::TOpenFile& TSearchBodies::Open(const std::string& name) {
    for (TOpenFile& file : Files) {
        if (file.Name == name) return file;
    }
    if (Files.size() >= MaxOpenFiles) Files.erase(Files.begin());
    const std::string path = Directory + name;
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
    return Files.back();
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

bool TSearchBodies::Read(const TBodyRef& body, std::string_view& text, std::string& problem) {
    // The path is only for messages: built when one is needed, not for every body.
    const auto path = [&] { return Directory + body.FileName; };
    bool opened = false;
    try {
        TOpenFile& file = Open(body.FileName);
        opened = true;
        // The reader's bound: a longer body is damaged, whatever the file holds at its place.
        if (body.Length > MaxStoredLength) {
            problem = DamagedText(path());
            return false;
        }
        // Only what the file holds is read: a length past its end is a short read.
        const uint64_t available =
            body.Offset < file.Size ? std::min<uint64_t>(body.Length, file.Size - body.Offset) : 0;
        char* stored = StoredBuffer(static_cast<size_t>(available));
        const size_t got = file.File->ReadAt(stored, static_cast<size_t>(available), body.Offset);
        auto* bytes = reinterpret_cast<uint8_t*>(stored);
        if (body.Scrambled) Descramble(bytes, got);
        if (!body.Packed) {
            text = std::string_view(stored, got);
            return true;
        }
        if (!ExpandRuns(bytes, got, Expanded)) {
            problem = DamagedText(path());
            return false;
        }
        text = Expanded;
        return true;
    } catch (const TRunError& error) {
        problem = (opened ? "Cannot read " : "Cannot open ") + path() + ": " +
                  RunErrorReason(error) + ".";
        // A file that failed is opened afresh for its next body.
        std::erase_if(Files, [&](const TOpenFile& f) { return f.Name == body.FileName; });
    } catch (const std::bad_alloc&) {
        problem = "Not enough memory to search an article of " + path() + ".";
    }
    return false;
}

} // namespace core
