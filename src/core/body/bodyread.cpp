#include "core/body/bodyread.h"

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

char* DataOf(std::string& text) {
    return text.data();
}
char* DataOf(TBodyText& text) {
    return text.Data();
}
void Resize(std::string& text, size_t size) {
    text.resize(size);
}
void Resize(TBodyText& text, size_t size) {
    text.Resize(size);
}

// A packed stream expanded whole into a text sized exactly: measured first, so the text's
// block is never larger than the text. False when it would pass MaxExpandedLength.
template <class TText>
bool ExpandWhole(const uint8_t* stored, size_t count, bool scrambled, TText& text) {
    TPacketExpander packets(scrambled);
    const uint64_t size = packets.Measure(stored, count);
    if (size > MaxExpandedLength) return false;
    Resize(text, static_cast<size_t>(size));
    packets.Reset(scrambled);
    size_t used = 0;
    packets.Expand(stored, count, used, DataOf(text), static_cast<size_t>(size));
    return true;
}

// The steps after the read: `stored` holds the whole stored block (and is `text` itself when
// the body is not packed). On a failure `text` is left empty.
template <class TText>
TBodyOutcome DecodeStored(uint8_t* stored, size_t count, const TBodyRef& body, TText& text) {
    TBodyOutcome outcome = BodyOk;
    if (body.HasChecksum && ByteSum(stored, count) != body.Checksum) {
        outcome = BodyChecksumFailed;
    } else if (!body.Packed) {
        if (body.Scrambled) Descramble(stored, count);
    } else if (!ExpandWhole(stored, count, body.Scrambled, text)) {
        outcome = BodyDamaged;
    }
    if (outcome != BodyOk) Resize(text, 0);
    return outcome;
}

} // namespace

bool ChecksumMatches(const uint8_t* bytes, size_t count, uint32_t storedSum) {
    return ByteSum(bytes, count) == storedSum;
}

bool ExpandRuns(const uint8_t* source, size_t sourceLength, std::string& text) {
    if (ExpandWhole(source, sourceLength, false, text)) return true;
    text.clear();
    return false;
}

TBodyOutcome DecodeArticleBody(std::string& stored, const TBodyRef& body, std::string& text) {
    auto* bytes = reinterpret_cast<uint8_t*>(stored.data());
    std::string expanded;
    const TBodyOutcome outcome =
        DecodeStored(bytes, stored.size(), body, body.Packed ? expanded : stored);
    if (outcome == BodyOk) text = std::move(body.Packed ? expanded : stored);
    return outcome;
}

namespace {

size_t WholeKeys(size_t chunk) {
    return std::max<size_t>(chunk / ScrambleKeyLength, 1) * ScrambleKeyLength;
}

} // namespace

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
    uint64_t measured = body.Packed ? 0 : stored;
    uint32_t sum = 0;
    Buffer.reset();
    Packets.Reset(body.Scrambled);
    // Only a sum or a packed stream needs the stored bytes: a plain one's text is as long.
    if (body.HasChecksum || body.Packed) {
        Buffer =
            std::make_unique_for_overwrite<uint8_t[]>(std::min(Chunk, std::max<size_t>(stored, 1)));
        for (size_t done = 0; done < stored;) {
            const size_t want = std::min(Chunk, stored - done);
            if (read(reinterpret_cast<char*>(Buffer.get()), done, want) != want)
                return BodyReadFailed;
            done += want;
            if (body.HasChecksum) sum += ByteSum(Buffer.get(), want);
            if (body.Packed) measured += Packets.Measure(Buffer.get(), want);
        }
    }
    if (body.HasChecksum && sum != body.Checksum) return BodyChecksumFailed;
    if (measured > MaxExpandedLength) return BodyDamaged;
    Size = static_cast<size_t>(measured);
    Packets.Reset(body.Scrambled);
    text.Resize(Size);
    return BodyOk;
}

bool TBodyLoad::Step(const TStoredRead& read, TBodyText& text, size_t stored) {
    if (!Agrees || Done()) return Agrees;
    const size_t total = Body.Length;
    // Whole chunks, so that each starts on the key's start.
    const size_t left = total - Stored;
    const size_t want = std::min(std::max<size_t>(stored, 1), left);
    const size_t end = Stored + std::min(left, (want + Chunk - 1) / Chunk * Chunk);
    while (Stored < end) {
        const size_t count = std::min(Chunk, end - Stored);
        // A plain body is read in place, a packed one expanded from the chunk buffer.
        uint8_t* const at =
            Body.Packed ? Buffer.get() : reinterpret_cast<uint8_t*>(text.Data()) + Stored;
        if (read(reinterpret_cast<char*>(at), Stored, count) != count) return Agrees = false;
        if (Body.HasChecksum) Sum += ByteSum(at, count);
        if (Body.Packed) {
            // No text past the measured size: the block holds that much.
            size_t used = 0;
            Produced += Packets.Expand(at, count, used, text.Data() + Produced, Size - Produced);
            if (used < count && Packets.Measure(at + used, count - used) > 0) return Agrees = false;
        } else if (Body.Scrambled) {
            Descramble(at, count);
        }
        Stored += count;
    }
    if (Stored == total)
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

// The stored block read whole and decoded into `text`: a plain body in the text itself, a
// packed one from a block of its own.
template <class TText> TBodyOutcome ReadWhole(const TBodyRef& body, TText& text) {
    try {
        Resize(text, 0);
        TBinaryFile file(body.FileName, body.FileName);
        if (const TBodyOutcome stored = CheckStoredBlock(file, body); stored != BodyOk)
            return stored;
        const size_t length = body.Length;
        std::unique_ptr<uint8_t[]> block;
        uint8_t* stored = nullptr;
        if (body.Packed) {
            block = std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(length, 1));
            stored = block.get();
        } else {
            Resize(text, length);
            stored = reinterpret_cast<uint8_t*>(DataOf(text));
        }
        if (file.ReadAt(reinterpret_cast<char*>(stored), length, body.Offset) != length) {
            Resize(text, 0);
            return BodyReadFailed;
        }
        return DecodeStored(stored, length, body, text);
    } catch (const std::bad_alloc&) {
        RunError(reHeapExhausted, body.FileName);
    }
}

} // namespace

TBodyOutcome ReadArticleBody(const TBodyRef& body, std::string& text) {
    std::string read;
    const TBodyOutcome outcome = ReadWhole(body, read);
    if (outcome == BodyOk) text = std::move(read);
    return outcome;
}

TBodyOutcome ReadArticleBody(const TBodyRef& body, TBodyText& text) {
    return ReadWhole(body, text);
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

} // namespace core
