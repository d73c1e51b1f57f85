#include "core/body/body.h"
#include "core/body/linesplit.h"

#include "core/catalogue/scramble.h"
#include "core/common/binaryfile.h"
#include "core/common/runerror.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace core {

// Blocks of 256 bytes are summed in sixteen 16-bit lanes (at most 16 x 255 each), a shape
// the compiler turns into vector adds.
namespace {

// Blocks of 256 bytes are summed in sixteen 16-bit lanes (at most 16 x 255 each), a shape
// the compiler turns into vector adds.
uint32_t ByteSum(const uint8_t* bytes, size_t count) {
    constexpr size_t Lanes = 16, Block = 256;
    uint32_t sum = 0;
    size_t i = 0;
    for (; count - i >= Block; i += Block) {
        uint16_t lanes[Lanes] = {};
        for (size_t j = 0; j < Block; j += Lanes) {
            for (size_t k = 0; k < Lanes; ++k) {
                lanes[k] = static_cast<uint16_t>(lanes[k] + bytes[i + j + k]);
            }
        }
        for (uint16_t lane : lanes)
            sum += lane;
    }
    for (; i < count; ++i)
        sum += bytes[i];
    return sum;
}

} // namespace

bool ChecksumMatches(const uint8_t* bytes, size_t count, uint32_t storedSum) {
    return ByteSum(bytes, count) == storedSum;
}

namespace {

// Bytes a stream expands to, counting only what the source really holds; stops counting
// once past the limit so a hostile stream cannot overflow the count.
size_t MeasureExpansion(const uint8_t* source, size_t sourceLength) {
    size_t produced = 0, position = 0;
    while (position < sourceLength && produced <= MaxExpandedLength) {
        unsigned k = source[position++];
        if (k <= 128) {
            size_t take = std::min<size_t>(k, sourceLength - position);
            produced += take;
            position += take;
        } else if (position < sourceLength) {
            produced += k - 128;
            ++position;
        }
    }
    return produced;
}

// Each packet is copied as one block of the largest packet's size, which the compiler turns
// into a few wide moves instead of a call; so `out` needs Block bytes past the text.
constexpr size_t Block = 128;

void ExpandPackets(const uint8_t* source, size_t sourceLength, char* out) {
    size_t position = 0;
    while (position < sourceLength) {
        unsigned k = source[position++];
        if (k <= 128) {
            const size_t left = sourceLength - position;
            const size_t take = std::min<size_t>(k, left);
            if (left >= Block)
                std::memcpy(out, source + position, Block);
            else
                std::memcpy(out, source + position, take);
            out += take;
            position += take;
        } else if (position < sourceLength) {
            std::memset(out, source[position++], Block);
            out += k - 128;
        }
    }
}

} // namespace

bool ExpandRuns(const uint8_t* source, size_t sourceLength, std::string& text) {
    const size_t total = MeasureExpansion(source, sourceLength);
    text.clear();
    if (total > MaxExpandedLength) return false;
    text.resize(total + Block);
    ExpandPackets(source, sourceLength, text.data());
    text.resize(total);
    return true;
}

TBodyOutcome DecodeArticleBody(std::string& stored, const TBodyRef& body, std::string& text) {
    auto* bytes = reinterpret_cast<uint8_t*>(stored.data());
    if (body.HasChecksum && !ChecksumMatches(bytes, stored.size(), body.Checksum))
        return BodyChecksumFailed;
    if (body.Scrambled) Descramble(bytes, stored.size());
    if (!body.Packed) {
        text = std::move(stored);
        return BodyOk;
    }
    std::string expanded;
    if (!ExpandRuns(bytes, stored.size(), expanded)) return BodyDamaged;
    text = std::move(expanded);
    return BodyOk;
}

namespace {

// Expands the packets of source[0, length) that it holds whole (with `last`, also a final
// one cut short, as ExpandPackets does) at out + produced; returns the bytes used, and
// false in `fits` once the text would pass `limit`. `out` has Block bytes of room past
// `limit`, so each packet is copied as one block as ExpandPackets does.
size_t ExpandWholePackets(const uint8_t* source, size_t length, bool last, char* out, size_t limit,
                          size_t& produced, bool& fits) {
    size_t position = 0;
    while (position < length) {
        const unsigned k = source[position];
        const size_t left = length - position - 1;
        const bool literal = k <= 128;
        if (!last && (literal ? left < k : left == 0)) break;
        const size_t count = literal ? std::min<size_t>(k, left) : left == 0 ? 0 : k - 128;
        if (count > limit - produced) {
            fits = false;
            return length;
        }
        char* at = out + produced;
        if (literal) {
            if (left >= Block)
                std::memcpy(at, source + position + 1, Block);
            else
                std::memcpy(at, source + position + 1, count);
            position += 1 + count;
        } else {
            if (count > 0) std::memset(at, source[position + 1], Block);
            position += left == 0 ? 1 : 2;
        }
        produced += count;
    }
    return position;
}

} // namespace

TBodyOutcome StreamArticleBody(const TBodyRef& body, const TStoredRead& read, TBodyText& text,
                               size_t chunk) {
    chunk = std::max<size_t>(chunk / ScrambleKeyLength, 1) * ScrambleKeyLength;
    const size_t stored = body.Length;
    // The text's block is sized for the longest text the stored bytes can give (a run packet
    // of two bytes gives at most 127, a literal packet fewer than it holds), at most the
    // longest text there is: pages never written cost nothing, and the block is cut to the
    // text at the end. The chunk buffer keeps a packet cut at a chunk's end (at most 128
    // bytes and its header) in front of the next chunk.
    const size_t limit = std::min(MaxExpandedLength, stored / 2 * 127 + stored);
    text.Resize(body.Packed ? limit + Block : stored);
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[chunk + Block + 1]);
    uint32_t sum = 0;
    size_t produced = 0, held = 0;
    bool fits = true;
    for (size_t done = 0; done < stored;) {
        const size_t want = std::min(chunk, stored - done);
        uint8_t* fresh =
            body.Packed ? buffer.get() + held : reinterpret_cast<uint8_t*>(text.Data()) + done;
        if (read(reinterpret_cast<char*>(fresh), done, want) != want) {
            text.Resize(0);
            return BodyReadFailed;
        }
        done += want;
        if (body.HasChecksum) sum += ByteSum(fresh, want);
        if (body.Scrambled) Descramble(fresh, want);
        if (!body.Packed || !fits) continue;
        const size_t have = held + want;
        const size_t used = ExpandWholePackets(buffer.get(), have, done == stored, text.Data(),
                                               limit, produced, fits);
        held = have - used;
        if (held > 0) std::memmove(buffer.get(), buffer.get() + used, held);
    }
    if (body.HasChecksum && sum != body.Checksum) {
        text.Resize(0);
        return BodyChecksumFailed;
    }
    if (!fits) {
        text.Resize(0);
        return BodyDamaged;
    }
    if (body.Packed) text.Resize(produced);
    return BodyOk;
}

namespace {

// Whether the stored block lies inside its data file and within the longest stored length.
TBodyOutcome CheckStoredBlock(const TBinaryFile& file, const TBodyRef& body) {
    // A length past the end is a short read, found before its buffer is allocated.
    const uint64_t size = file.Size();
    if (body.Offset > size || body.Length > size - body.Offset) return BodyReadFailed;
    if (body.Length > MaxStoredLength) return BodyDamaged;
    return BodyOk;
}

} // namespace

TBodyOutcome ReadArticleBody(const TBodyRef& body, TBodyText& text) {
    try {
        text.Resize(0);
        TBinaryFile file(body.FileName, body.FileName);
        if (const TBodyOutcome stored = CheckStoredBlock(file, body); stored != BodyOk)
            return stored;
        return StreamArticleBody(
            body,
            [&file, &body](char* into, size_t offset, size_t count) {
                return file.ReadAt(into, count, body.Offset + offset);
            },
            text);
    } catch (const std::bad_alloc&) {
        RunError(203, body.FileName);
    }
}

TBodyOutcome ReadArticleBody(const TBodyRef& body, std::string& text) {
    try {
        TBinaryFile file(body.FileName, body.FileName);
        if (const TBodyOutcome stored = CheckStoredBlock(file, body); stored != BodyOk)
            return stored;
        std::string stored(body.Length, '\0');
        if (file.ReadAt(stored.data(), body.Length, body.Offset) != body.Length)
            return BodyReadFailed;
        return DecodeArticleBody(stored, body, text);
    } catch (const std::bad_alloc&) {
        RunError(203, body.FileName);
    }
}

namespace {

constexpr char Cr = 13, Lf = 10, EndOfFileMark = 26;

// Delivers one line of the text with its LF bytes left out.
void DeliverLine(std::string_view segment, std::string& scratch,
                 const std::function<void(std::string_view)>& deliver) {
    size_t lead = 0;
    while (lead < segment.size() && segment[lead] == Lf)
        ++lead;
    segment.remove_prefix(lead);
    if (segment.find(Lf) == std::string_view::npos) {
        deliver(segment);
        return;
    }
    scratch.clear();
    for (char c : segment) {
        if (c != Lf) scratch.push_back(c);
    }
    deliver(scratch);
}

} // namespace

void SplitArticleLines(std::string_view text,
                       const std::function<void(std::string_view)>& deliver) {
    std::string scratch;
    size_t start = 0;
    for (;;) {
        const void* found = text.size() > start
                                ? std::memchr(text.data() + start, Cr, text.size() - start)
                                : nullptr;
        if (!found) break;
        size_t end = static_cast<size_t>(static_cast<const char*>(found) - text.data());
        DeliverLine(text.substr(start, end - start), scratch, deliver);
        start = end + 1;
    }
    // The text after the last CR is a line too, unless nothing or only the end mark is left.
    std::string_view rest = text.substr(start);
    if (rest.find_first_not_of(Lf) == std::string_view::npos) return;
    scratch.clear();
    for (char c : rest) {
        if (c != Lf) scratch.push_back(c);
    }
    if (scratch.size() == 1 && scratch[0] == EndOfFileMark) return;
    deliver(scratch);
}

void SplitArticleLinesInPlace(char* text, size_t size,
                              const std::function<void(size_t offset, size_t length)>& deliver) {
    ForEachLineInPlace(text, size, deliver);
}

std::vector<std::string> SplitArticleLines(std::string_view text) {
    std::vector<std::string> lines;
    SplitArticleLines(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

} // namespace core
