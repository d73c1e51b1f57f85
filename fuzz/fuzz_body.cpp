// Bytes as a stored article body: one flag byte (packed, scrambled, checksum tested), four
// checksum bytes, then the stored block, through the whole pipeline after the read, whole and
// in two passes, and the text through the line rule.
#include "core/body/bodyread.h"
#include "core/body/lines.h"
#include "core/catalogue/indexwriter.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

using namespace core;

namespace {

// The line checks and the repacking walk the text byte by byte, line by line: a text longer
// than this (a few kilobytes of runs give hundreds, of CRs a line each) is left to the checks
// of the expansion, which is where its length matters. Every case of the line rule and of the
// packer's longest packets fits in it many times over.
constexpr size_t MaxTextChecked = 8 * 1024;

TStoredRead ReadOf(const std::string& bytes) {
    return [&bytes](char* into, size_t offset, size_t count) {
        Check(offset <= bytes.size() && count <= bytes.size() - offset);
        std::memcpy(into, bytes.data() + offset, count);
        return count;
    };
}

void CheckLines(const std::string& text, uint8_t cutByte) {
    // Found in place, each line lies inside the text and after the one before it.
    std::string bytes = text;
    std::vector<std::pair<size_t, size_t>> lines;
    size_t after = 0;
    ForEachLineInPlace(bytes.data(), bytes.size(), [&](size_t offset, size_t length) {
        Check(offset >= after && length <= bytes.size() - offset);
        lines.emplace_back(offset, length);
        after = offset + length;
    });
    const auto lineAt = [&](size_t i) {
        return std::string_view(bytes).substr(lines[i].first, lines[i].second);
    };
    // Delivered whole from the unchanged text, the lines are the same.
    size_t line = 0;
    SplitArticleLines(text, [&](std::string_view delivered) {
        Check(line < lines.size() && delivered == lineAt(line));
        ++line;
    });
    Check(line == lines.size());

    // Split as it is decoded, up to the last CR of a part cut where the byte says and then
    // the rest, the lines are the same.
    std::string grown = text;
    const size_t cut = text.empty() ? 0 : cutByte * 131u % text.size();
    line = 0;
    auto deliver = [&](size_t offset, size_t length) {
        Check(line < lines.size() &&
              std::string_view(grown).substr(offset, length) == lineAt(line));
        ++line;
    };
    size_t start = ForEachEndedLineInPlace(grown.data(), 0, cut, deliver);
    start = ForEachEndedLineInPlace(grown.data(), start, grown.size(), deliver);
    LastLineInPlace(grown.data(), start, grown.size(), deliver);
    Check(line == lines.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    TBodyRef body;
    body.Packed = data[0] & 1;
    body.Scrambled = data[0] & 2;
    body.HasChecksum = data[0] & 4;
    body.Checksum = static_cast<uint32_t>(data[1]) | (static_cast<uint32_t>(data[2]) << 8) |
                    (static_cast<uint32_t>(data[3]) << 16) | (static_cast<uint32_t>(data[4]) << 24);
    const bool packed = body.Packed, tested = body.HasChecksum;
    const std::string original(reinterpret_cast<const char*>(data + 5), size - 5);
    const size_t storedSize = original.size();
    body.Length = static_cast<uint32_t>(storedSize);

    std::string stored = original, text;
    const TBodyOutcome outcome = DecodeArticleBody(stored, body, text);

    // Read in two passes, the second in steps of sizes the first stored byte chooses, in
    // chunks of a key's length (a packet or the key cut at every chunk's end), it must give
    // the outcome and the text of the whole block; a second pass over other bytes must stay
    // in its block.
    const size_t step =
        ScrambleKeyLength * (1 + (storedSize > 0 ? static_cast<uint8_t>(original[0]) % 4u : 0u));
    const std::string other = [&original] {
        std::string bytes = original;
        if (!bytes.empty()) bytes[bytes.size() / 2] = static_cast<char>(~bytes[bytes.size() / 2]);
        return bytes;
    }();
    for (const std::string* second : {&original, &other}) {
        TBodyLoad load;
        TBodyText block;
        const TBodyOutcome measured =
            load.Measure(body, ReadOf(original), block, ScrambleKeyLength);
        // A plain body without a sum is not read by the first pass (its length is its text's).
        Check(measured == outcome || (!packed && !tested && measured == BodyOk));
        if (measured != BodyOk) {
            Check(block.Size() == 0);
            break;
        }
        const size_t room = block.Size();
        bool agrees = true;
        while (agrees && !load.Done()) {
            agrees = load.Step(ReadOf(*second), block, step);
            Check(load.Decoded() <= load.TextSize() && block.Size() == room);
        }
        if (second == &original) {
            Check(agrees && load.TextSize() == text.size());
            Check(block.View().substr(0, load.TextSize()) == text);
        }
    }

    if (outcome != BodyOk) {
        Check(text.empty());
        Check(outcome == BodyChecksumFailed ? tested : packed && outcome == BodyDamaged);
        return 0;
    }
    Check(text.size() <= MaxExpandedLength);
    Check(packed ? text.size() <= 127 * storedSize : text.size() == storedSize);
    if (text.size() > MaxTextChecked) return 0;

    CheckLines(text, storedSize > 1 ? static_cast<uint8_t>(original[1]) : 0);

    // The writer's packing must expand back to the text it was given.
    std::vector<uint8_t> repacked = PackRuns(std::vector<uint8_t>(text.begin(), text.end()));
    std::string again;
    Check(ExpandRuns(repacked.data(), repacked.size(), again) && again == text);
    return 0;
}
