// Bytes as a stored article body in a data file, read by the search piece by piece: one flag
// byte (packed, scrambled), one byte that chooses the piece sizes, then the stored block.
// The pieces must make the text the whole pipeline gives, and never more than was asked.
#include "core/body/bodyread.h"
#include "core/search/searchbodies.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace core;

namespace {

// A directory of its own for each input, removed with the file in it.
struct TScratch {
    TScratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "magview-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) Path = pattern;
    }
    ~TScratch() {
        std::error_code ignored;
        if (!Path.empty()) std::filesystem::remove_all(Path, ignored);
    }
    std::string Path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    TBodyRef body;
    body.FileName = "B.QWI";
    body.Offset = 1;
    body.Packed = data[0] & 1;
    body.Scrambled = data[0] & 2;
    const uint8_t sizes = data[1];
    std::string stored(reinterpret_cast<const char*>(data + 2), size - 2);
    body.Length = static_cast<uint32_t>(stored.size());

    TScratch scratch;
    if (scratch.Path.empty()) return 0;
    {
        std::ofstream out(scratch.Path + "/B.QWI", std::ios::binary);
        out.put('x');
        out.write(stored.data(), static_cast<std::streamsize>(stored.size()));
        if (!out) return 0;
    }
    std::string copy = stored, expected;
    const TBodyOutcome outcome = DecodeArticleBody(copy, body, expected);

    TSearchBodies bodies(scratch.Path);
    std::string problem;
    Check(bodies.Start(body, problem));
    std::vector<char> out(8192 + TPieceSource::PieceSlack);
    std::string got;
    for (size_t piece = 0;; ++piece) {
        // Whole key periods or odd sizes, as the bits of the second byte say, from 136 bytes on.
        const size_t capacity = (sizes >> (piece % 8) & 1) != 0 ? 136 * (1 + piece % 60)
                                                                : 136 + (piece * 37 + sizes) % 8000;
        size_t produced = 0;
        // Only a body that would expand too far fails, as the whole pipeline finds it.
        if (!bodies.Next(out.data(), capacity, produced)) {
            Check(outcome == BodyDamaged);
            return 0;
        }
        Check(produced <= capacity);
        if (produced == 0) break;
        got.append(out.data(), produced);
        Check(got.size() <= MaxExpandedLength + capacity);
    }
    if (outcome == BodyOk) Check(got == expected);
    return 0;
}
