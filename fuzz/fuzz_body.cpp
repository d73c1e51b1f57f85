// Bytes as a stored article body: one flag byte (packed, scrambled, checksum tested), four
// checksum bytes, then the stored block, through the whole pipeline after the read, whole,
// in chunks and in two passes.
#include "core/body/bodyread.h"
#include "core/body/lines.h"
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

    // Read in two passes, the second in steps of sizes the first stored byte chooses, it
    // must give the same again; a second pass over other bytes must stay in its block.
    const size_t step =
        ScrambleKeyLength * (1 + (storedSize > 0 ? static_cast<uint8_t>(original[0]) % 4u : 0u));
    TBodyLoad load;
    TBodyText loaded;
    const TBodyOutcome inPasses = load.Measure(
        body,
        [&original](char* into, size_t offset, size_t count) {
            std::memcpy(into, original.data() + offset, count);
            return count;
        },
        loaded, ScrambleKeyLength);
    // A plain body without a sum is not read by the first pass (its length is its text's).
    Check(inPasses == inChunks || (!packed && !tested));
    const std::string other = [&original] {
        std::string bytes = original;
        if (!bytes.empty()) bytes[bytes.size() / 2] = static_cast<char>(~bytes[bytes.size() / 2]);
        return bytes;
    }();
    for (const std::string* second : {&original, &other}) {
        if (inPasses != BodyOk) break;
        TBodyLoad again;
        TBodyText block;
        again.Measure(
            body,
            [&original](char* into, size_t offset, size_t count) {
                std::memcpy(into, original.data() + offset, count);
                return count;
            },
            block, ScrambleKeyLength);
        const size_t room = block.Size();
        bool agrees = true;
        while (agrees && !again.Done()) {
            agrees = again.Step(
                [second](char* into, size_t offset, size_t count) {
                    std::memcpy(into, second->data() + offset, count);
                    return count;
                },
                block, step);
            Check(again.Decoded() <= again.TextSize() && block.Size() == room);
        }
        if (second == &original) {
            Check(agrees && again.TextSize() == streamed.Size());
            Check(block.View().substr(0, again.TextSize()) == streamed.View());
        }
    }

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

    // Split as it is decoded, up to the last CR of a part cut where the second stored byte
    // says and then the rest, the lines are the same.
    if (storedSize > 1) {
        std::string bytes = text;
        const size_t cut = text.empty() ? 0 : static_cast<uint8_t>(original[1]) * 131 % text.size();
        std::vector<std::string> grown;
        auto deliver = [&](size_t offset, size_t length) {
            grown.push_back(bytes.substr(offset, length));
        };
        size_t start = ForEachEndedLineInPlace(bytes.data(), 0, cut, deliver);
        start = ForEachEndedLineInPlace(bytes.data(), start, bytes.size(), deliver);
        LastLineInPlace(bytes.data(), start, bytes.size(), deliver);
        Check(grown == expected);
    }

    // The writer's packing must expand back to the text it was given.
    if (text.size() <= 1 << 20) {
        std::vector<uint8_t> repacked = PackRuns(std::vector<uint8_t>(text.begin(), text.end()));
        std::string again;
        Check(ExpandRuns(repacked.data(), repacked.size(), again) && again == text);
    }
    return 0;
}
