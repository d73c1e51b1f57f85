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

// Each packet is copied as one block of the largest packet's size, which the compiler turns
// into a few wide moves instead of a call; so `out` needs Block bytes past the text.
constexpr size_t Block = 128;

// Expands the packets of source[0, length) that it holds whole (with `last`, also a final
// one cut short: a literal naming more bytes than remain copies those, a run without its
// byte gives nothing) at out + produced; returns the bytes used, and false in `fits` once
// the text would pass `limit` (counting only what the source holds, so a hostile stream
// cannot overflow the count). `out` has Block bytes of room past `limit`. Without Write
// only the text's size is counted and `out` is not used.
template <bool Write>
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
        if (literal) {
            if constexpr (Write) {
                char* at = out + produced;
                if (left >= Block)
                    std::memcpy(at, source + position + 1, Block);
                else
                    std::memcpy(at, source + position + 1, count);
            }
            position += 1 + count;
        } else {
            if constexpr (Write) {
                if (count > 0) std::memset(out + produced, source[position + 1], Block);
            }
            position += left == 0 ? 1 : 2;
        }
        produced += count;
    }
    return position;
}

} // namespace

bool ExpandRuns(const uint8_t* source, size_t sourceLength, std::string& text) {
    size_t total = 0;
    bool fits = true;
    ExpandWholePackets<false>(source, sourceLength, true, nullptr, MaxExpandedLength, total, fits);
    text.clear();
    if (!fits) return false;
    text.resize(total + Block);
    size_t produced = 0;
    ExpandWholePackets<true>(source, sourceLength, true, text.data(), total, produced, fits);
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

// The packets of a stream read in chunks: a packet cut at a chunk's end (at most 128 bytes
// and its header) is held in front of the next chunk.
class TPacketCarry {
  public:
    explicit TPacketCarry(size_t chunk) : Buffer(new uint8_t[chunk + Block + 1]) {}
    // Where the next chunk's bytes go.
    uint8_t* Fresh() { return Buffer.get() + Held; }
    // Expands (or with Write false, measures) the whole packets of the held bytes and the
    // `count` fresh ones, as ExpandWholePackets does, and holds what is left of them.
    template <bool Write>
    void Take(size_t count, bool last, char* out, size_t limit, size_t& produced, bool& fits) {
        const size_t have = Held + count;
        const size_t used =
            ExpandWholePackets<Write>(Buffer.get(), have, last, out, limit, produced, fits);
        Held = have - used;
        if (Held > 0) std::memmove(Buffer.get(), Buffer.get() + used, Held);
    }
    void Clear() { Held = 0; }

  private:
    std::unique_ptr<uint8_t[]> Buffer;
    size_t Held = 0;
};

namespace {

size_t WholeKeys(size_t chunk) {
    return std::max<size_t>(chunk / ScrambleKeyLength, 1) * ScrambleKeyLength;
}

// Walks the stored bytes [done, end) a chunk at a time: reads each where `place(done)`
// says, adds it to `sum` when `summed`, descrambles it when `descrambled` (a chunk starts
// on the key's start: `done` and `chunk` are whole key lengths), and hands it to
// `take(bytes, count, done)` with `done` past it. False at a read that gives fewer bytes
// than asked, with `done` where that read began.
template <class TPlace, class TTake>
bool WalkStoredChunks(const TStoredRead& read, size_t& done, size_t end, size_t chunk, bool summed,
                      bool descrambled, uint32_t& sum, TPlace&& place, TTake&& take) {
    while (done < end) {
        const size_t want = std::min(chunk, end - done);
        uint8_t* fresh = place(done);
        if (read(reinterpret_cast<char*>(fresh), done, want) != want) return false;
        done += want;
        if (summed) sum += ByteSum(fresh, want);
        if (descrambled) Descramble(fresh, want);
        take(fresh, want, done);
    }
    return true;
}

// The walk of pass 2 and of the one-pass stream: the stored bytes [done, end) decoded into
// `text`, a plain body read in place, a packed one expanded at text + produced through
// `packets` (up to `limit`; false in `fits` past it).
bool DecodeStoredChunks(const TBodyRef& body, const TStoredRead& read, size_t& done, size_t end,
                        size_t chunk, uint32_t& sum, TPacketCarry* packets, TBodyText& text,
                        size_t limit, size_t& produced, bool& fits) {
    const size_t stored = body.Length;
    return WalkStoredChunks(
        read, done, end, chunk, body.HasChecksum, body.Scrambled, sum,
        [&](size_t at) {
            return packets != nullptr ? packets->Fresh()
                                      : reinterpret_cast<uint8_t*>(text.Data()) + at;
        },
        [&](const uint8_t*, size_t count, size_t at) {
            if (packets != nullptr && fits)
                packets->Take<true>(count, at == stored, text.Data(), limit, produced, fits);
        });
}

} // namespace

TBodyOutcome StreamArticleBody(const TBodyRef& body, const TStoredRead& read, TBodyText& text,
                               size_t chunk) {
    chunk = WholeKeys(chunk);
    const size_t stored = body.Length;
    // The text's block is sized for the longest text the stored bytes can give (a run packet
    // of two bytes gives at most 127, a literal packet fewer than it holds), at most the
    // longest text there is: pages never written cost nothing, and the block is cut to the
    // text at the end.
    const size_t limit = std::min(MaxExpandedLength, stored / 2 * 127 + stored);
    text.Resize(body.Packed ? limit + Block : stored);
    std::unique_ptr<TPacketCarry> packets;
    if (body.Packed) packets = std::make_unique<TPacketCarry>(chunk);
    uint32_t sum = 0;
    size_t produced = 0, done = 0;
    bool fits = true;
    const bool whole = DecodeStoredChunks(body, read, done, stored, chunk, sum, packets.get(), text,
                                          limit, produced, fits);
    if (!whole) {
        text.Resize(0);
        return BodyReadFailed;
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

TBodyLoad::TBodyLoad() = default;
TBodyLoad::~TBodyLoad() = default;

TBodyOutcome TBodyLoad::Measure(const TBodyRef& body, const TStoredRead& read, TBodyText& text,
                                size_t chunk) {
    Body = body;
    Chunk = WholeKeys(chunk);
    Stored = Produced = 0;
    Sum = 0;
    Agrees = true;
    text.Resize(0);
    const size_t stored = body.Length;
    size_t measured = stored, done = 0;
    uint32_t sum = 0;
    bool fits = true;
    Packets.reset();
    std::unique_ptr<uint8_t[]> scratch;
    if (body.Packed) {
        Packets = std::make_unique<TPacketCarry>(Chunk);
        measured = 0;
    } else if (body.HasChecksum) {
        scratch.reset(new uint8_t[Chunk]);
    }
    // Only a sum or a packed stream needs the stored bytes: a plain one's text is as long.
    if (body.HasChecksum || body.Packed) {
        const bool whole = WalkStoredChunks(
            read, done, stored, Chunk, body.HasChecksum, body.Scrambled && body.Packed, sum,
            [&](size_t) { return body.Packed ? Packets->Fresh() : scratch.get(); },
            [&](const uint8_t*, size_t count, size_t at) {
                if (body.Packed && fits)
                    Packets->Take<false>(count, at == stored, nullptr, MaxExpandedLength, measured,
                                         fits);
            });
        if (!whole) return BodyReadFailed;
    }
    if (body.HasChecksum && sum != body.Checksum) return BodyChecksumFailed;
    if (!fits) return BodyDamaged;
    Size = measured;
    if (Packets) Packets->Clear();
    text.Resize(body.Packed ? Size + Block : Size);
    return BodyOk;
}

bool TBodyLoad::Step(const TStoredRead& read, TBodyText& text, size_t stored) {
    if (!Agrees || Done()) return Agrees;
    const size_t total = Body.Length;
    // Whole chunks, so that each starts on the key's start.
    const size_t left = total - Stored;
    const size_t want = std::min(std::max<size_t>(stored, 1), left);
    const size_t end = Stored + std::min(left, (want + Chunk - 1) / Chunk * Chunk);
    bool fits = true;
    // No text past the measured size: the block holds that much.
    const bool whole = DecodeStoredChunks(Body, read, Stored, end, Chunk, Sum, Packets.get(), text,
                                          Size, Produced, fits);
    if (!whole || !fits)
        Agrees = false;
    else if (Stored == total)
        Agrees = (!Body.HasChecksum || Sum == Body.Checksum) && (!Body.Packed || Produced == Size);
    return Agrees;
}

size_t TBodyLoad::Decoded() const {
    return Body.Packed ? Produced : Stored;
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

namespace {

// The stored block as the data file gives it.
TStoredRead FileRead(const TBinaryFile& file, const TBodyRef& body) {
    return [&file, &body](char* into, size_t offset, size_t count) {
        return file.ReadAt(into, count, body.Offset + offset);
    };
}

} // namespace

TBodyOutcome ReadArticleBody(const TBodyRef& body, TBodyText& text) {
    try {
        text.Resize(0);
        TBinaryFile file(body.FileName, body.FileName);
        if (const TBodyOutcome stored = CheckStoredBlock(file, body); stored != BodyOk)
            return stored;
        return StreamArticleBody(body, FileRead(file, body), text);
    } catch (const std::bad_alloc&) {
        RunError(reHeapExhausted, body.FileName);
    }
}

TBodyOutcome TArticleBodyLoad::Start(const TBodyRef& body, TBodyText& text, size_t chunk) {
    Body = body;
    Rereads = false;
    try {
        text.Resize(0);
        TBinaryFile file(body.FileName, body.FileName);
        Result = CheckStoredBlock(file, body);
        if (Result == BodyOk) Result = Load.Measure(Body, FileRead(file, Body), text, chunk);
    } catch (const std::bad_alloc&) {
        RunError(reHeapExhausted, body.FileName);
    }
    return Result;
}

void TArticleBodyLoad::Step(TBodyText& text, size_t stored) {
    if (Done()) return;
    bool agrees = false;
    try {
        TBinaryFile file(Body.FileName, Body.FileName);
        agrees =
            CheckStoredBlock(file, Body) == BodyOk && Load.Step(FileRead(file, Body), text, stored);
    } catch (const TRunError& error) {
        if (error.Code == reHeapExhausted) throw;
    }
    if (agrees) return;
    // The file changed since the first pass: the body ends as reading it whole now gives it,
    // and as a read that fails if the file no longer opens.
    Rereads = true;
    try {
        Result = ReadArticleBody(Body, text);
    } catch (const TRunError& error) {
        if (error.Code == reHeapExhausted) throw;
        text.Resize(0);
        Result = BodyReadFailed;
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
        RunError(reHeapExhausted, body.FileName);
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
