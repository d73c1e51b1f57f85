// Bytes as a stored article body: one flag byte (packed, scrambled, checksum tested), four
// checksum bytes, then the stored block, through the whole pipeline after the read, whole
// and in chunks.
#include "core/body/body.h"
#include "core/catalogue/indexwriter.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    TBodyRef body;
    body.Packed = data[0] & 1;
    body.Scrambled = data[0] & 2;
    body.HasChecksum = data[0] & 4;
    body.Checksum = static_cast<uint32_t>(data[1]) | (static_cast<uint32_t>(data[2]) << 8) |
                    (static_cast<uint32_t>(data[3]) << 16) | (static_cast<uint32_t>(data[4]) << 24);
    const bool packed = body.Packed, tested = body.HasChecksum;
    std::string stored(reinterpret_cast<const char*>(data + 5), size - 5);
    const size_t storedSize = stored.size();

    // Reading it in chunks into one block, a packet or the key cut at every chunk's end, must
    // give the outcome and text of the whole-block decode.
    const std::string original = stored;
    body.Length = static_cast<uint32_t>(storedSize);
    TBodyText streamed;
    const TBodyOutcome inChunks = StreamArticleBody(
        body,
        [&original](char* into, size_t offset, size_t count) {
            Check(offset <= original.size() && count <= original.size() - offset);
            std::memcpy(into, original.data() + offset, count);
            return count;
        },
        streamed, ScrambleKeyLength);

    std::string text;
    TBodyOutcome outcome = DecodeArticleBody(stored, body, text);
    Check(inChunks == outcome);
    Check(outcome == BodyOk ? streamed.View() == text : streamed.Size() == 0);
    if (outcome != BodyOk) {
        Check(text.empty());
        Check(outcome == BodyChecksumFailed ? tested : packed && outcome == BodyDamaged);
        return 0;
    }
    Check(text.size() <= MaxExpandedLength);
    Check(packed ? text.size() <= 127 * storedSize : text.size() == storedSize);

    size_t lineBytes = 0;
    SplitArticleLines(text, [&](std::string_view line) { lineBytes += line.size(); });
    Check(lineBytes <= text.size());
    // Found in place, the lines are the same, each inside the block and after the last.
    size_t line = 0, after = 0;
    std::vector<std::string> expected = SplitArticleLines(text);
    SplitArticleLinesInPlace(streamed.Data(), streamed.Size(), [&](size_t offset, size_t length) {
        Check(offset >= after && length <= streamed.Size() - offset && line < expected.size());
        Check(streamed.View().substr(offset, length) == expected[line++]);
        after = offset + length;
    });
    Check(line == expected.size());

    // The writer's packing must expand back to the text it was given.
    if (text.size() <= 1 << 20) {
        std::vector<uint8_t> repacked = PackRuns(std::vector<uint8_t>(text.begin(), text.end()));
        std::string again;
        Check(ExpandRuns(repacked.data(), repacked.size(), again) && again == text);
    }
    return 0;
}
