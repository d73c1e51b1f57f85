// Reading an article body for display and extraction: read, test the checksum, descramble and
// expand, the stored block whole or, for a long body, in two passes a chunk at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/body/bodytext.h"
#include "core/body/packets.h"
#include "core/catalogue/bodyref.h"
#include "core/catalogue/scramble.h"

namespace core {

enum TBodyOutcome {
    BodyOk,
    BodyReadFailed,     // short or failed read, or a length running past the end of the file
    BodyChecksumFailed, // stored bytes do not add up to the checksum
    BodyDamaged,        // stored longer than MaxStoredLength, or a packed stream that would
                        // expand past MaxExpandedLength
};

// No body is stored longer than the longest text: a longer one (inside its file, which may be
// sparse) is damaged, and is found so before a buffer for it is allocated.
inline constexpr size_t MaxStoredLength = MaxExpandedLength;

bool ChecksumMatches(const uint8_t* bytes, size_t count, uint32_t storedSum);

// Expands a packed stream, already descrambled, into `text` (replacing its contents). Never
// reads past the source; a last packet naming more bytes than remain gives what remains.
// Returns false when the text would pass MaxExpandedLength.
bool ExpandRuns(const uint8_t* source, size_t sourceLength, std::string& text);

// The steps after the read of the whole stored block, as `body` says (its file, offset and
// length are not used): test the checksum, descramble, expand. On BodyOk `text` receives the
// body (the stored bytes themselves, descrambled in place, when not packed).
TBodyOutcome DecodeArticleBody(std::string& stored, const TBodyRef& body, std::string& text);

// The whole pipeline, holding the stored block whole while the text, sized exactly, is
// decoded from it. `text` receives the body on BodyOk; else a string is left as it was and a
// block empty. A data file that cannot be opened or positioned throws TRunError naming the
// file (callers in the running phase show a box).
TBodyOutcome ReadArticleBody(const TBodyRef& body, std::string& text);
TBodyOutcome ReadArticleBody(const TBodyRef& body, TBodyText& text);

// The stored bytes as they come from the data file: fills `into` with up to `count` bytes
// from `offset` of the stored block and returns how many it gave.
using TStoredRead = std::function<size_t(char* into, size_t offset, size_t count)>;

// Stored bytes read at a time by TBodyLoad: a whole number of key lengths, so each chunk is
// descrambled from the key's start, and small enough to stay in the cache.
inline constexpr size_t StreamChunk = ScrambleKeyLength * 480;

// A body read in two passes, for a long one, never holding the stored block whole: the first
// walks the stored bytes once and writes nothing but sums (the outcome and the text's exact
// size come of it, before any text is decoded), the second decodes the text into its block a
// step at a time.
class TBodyLoad {
  public:
    TBodyLoad();
    ~TBodyLoad();
    TBodyLoad(const TBodyLoad&) = delete;
    TBodyLoad& operator=(const TBodyLoad&) = delete;

    // Pass 1 over the stored bytes through `read`, a chunk at a time in one reused buffer:
    // summed, and a packed stream measured as expanded. The outcomes are ReadArticleBody's
    // (BodyReadFailed when `read` gives fewer bytes than asked); on BodyOk `text` is sized for
    // the text (TextSize() bytes), none of it decoded yet, else it is empty.
    TBodyOutcome Measure(const TBodyRef& body, const TStoredRead& read, TBodyText& text,
                         size_t chunk = StreamChunk);
    // Pass 2: decodes at least `stored` more stored bytes (whole chunks) into the `text` that
    // Measure sized. False, with the rest left undecoded, once the stored bytes no longer
    // agree with pass 1: a short read, a text past the measured size or, at the end, short
    // of it, or another sum.
    bool Step(const TStoredRead& read, TBodyText& text, size_t stored);
    // All stored bytes decoded, in agreement with pass 1.
    bool Done() const { return Agrees && Stored == Body.Length; }
    // The text's bytes decoded so far, from its start: they are final.
    size_t Decoded() const;
    size_t TextSize() const { return Size; }

  private:
    TBodyRef Body;
    size_t Chunk = StreamChunk;
    size_t Stored = 0, Produced = 0, Size = 0;
    uint32_t Sum = 0;
    bool Agrees = true;
    std::unique_ptr<uint8_t[]> Buffer; // a chunk of stored bytes, for both passes
    TPacketExpander Packets;
};

// TBodyLoad over the article's data file, which is opened for each pass and step. A file that
// no longer agrees with the first pass (changed, cut short, gone) gives the body that reading
// it whole at that moment gives.
class TArticleBodyLoad {
  public:
    // Pass 1; throws TRunError as ReadArticleBody does.
    TBodyOutcome Start(const TBodyRef& body, TBodyText& text, size_t chunk = StreamChunk);
    // A step of pass 2. When the file no longer agrees, the body is read whole again into
    // `text`: Reread() is then true and Outcome() that read's (BodyReadFailed when the file
    // does not open).
    void Step(TBodyText& text, size_t stored);
    bool Done() const { return Result != BodyOk || Rereads || Load.Done(); }
    TBodyOutcome Outcome() const { return Result; }
    bool Reread() const { return Rereads; }
    size_t Decoded() const { return Load.Decoded(); }
    size_t TextSize() const { return Load.TextSize(); }

  private:
    TBodyRef Body;
    TBodyLoad Load;
    TBodyOutcome Result = BodyOk;
    bool Rereads = false;
};

} // namespace core
