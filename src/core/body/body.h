// Article body retrieval: read, test, descramble, expand, and split into lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/body/bodytext.h"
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

inline constexpr size_t MaxExpandedLength = 16u * 1024u * 1024u;
// No body is stored longer than the longest text: a longer one (inside its file, which may be
// sparse) is damaged, and is found so before a buffer for it is allocated.
inline constexpr size_t MaxStoredLength = MaxExpandedLength;

bool ChecksumMatches(const uint8_t* bytes, size_t count, uint32_t storedSum);

// Expands a run-length stream into `text` (replacing its contents). Never reads past the
// source; a last packet naming more bytes than remain copies what remains. Returns false
// when the output would exceed MaxExpandedLength.
bool ExpandRuns(const uint8_t* source, size_t sourceLength, std::string& text);

// The steps after the read, as `body` says (its file, offset and length are not used): test
// the checksum, descramble `stored` in place, expand. On BodyOk `text` receives the body (the
// stored bytes themselves when not packed).
TBodyOutcome DecodeArticleBody(std::string& stored, const TBodyRef& body, std::string& text);

// The stored bytes as they come from the data file: fills `into` with up to `count` bytes
// from `offset` of the stored block and returns how many it gave.
using TStoredRead = std::function<size_t(char* into, size_t offset, size_t count)>;

// Stored bytes read at a time by StreamArticleBody: a whole number of key lengths, so each
// chunk is descrambled from the key's start, and small enough to stay in the cache.
inline constexpr size_t StreamChunk = ScrambleKeyLength * 480;

// The steps of DecodeArticleBody on a stored block of `body.Length` bytes read through
// `read` in chunks of `chunk` bytes (rounded down to whole key lengths): each chunk is
// summed, descrambled and expanded straight into `text`, so the stored block is never held
// whole and no byte is moved twice. The outcomes are DecodeArticleBody's, and BodyReadFailed
// when `read` gives fewer bytes than asked; on any failure `text` is left empty.
TBodyOutcome StreamArticleBody(const TBodyRef& body, const TStoredRead& read, TBodyText& text,
                               size_t chunk = StreamChunk);

// The whole pipeline. `text` receives the body on BodyOk. A data file that cannot be opened
// or positioned throws TRunError naming the file (callers in the running phase show a box).
TBodyOutcome ReadArticleBody(const TBodyRef& body, std::string& text);
// The same into one block, read through StreamArticleBody.
TBodyOutcome ReadArticleBody(const TBodyRef& body, TBodyText& text);

class TPacketCarry;

// A body read in two passes, for a long one: the first walks the stored bytes once and
// writes nothing but sums (the outcome and the text's exact size come of it, before any text
// is decoded), the second decodes the text into its block a step at a time.
class TBodyLoad {
  public:
    TBodyLoad();
    ~TBodyLoad();
    TBodyLoad(const TBodyLoad&) = delete;
    TBodyLoad& operator=(const TBodyLoad&) = delete;

    // Pass 1 over the stored bytes through `read`, a chunk at a time in one reused buffer:
    // summed, and a packed stream descrambled and measured as expanded. The outcome is
    // StreamArticleBody's; on BodyOk `text` is sized for the text (TextSize() bytes, with
    // the room the expansion needs past them), none of it decoded yet, else it is empty.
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
    std::unique_ptr<TPacketCarry> Packets; // a packed body's chunk buffer, for both passes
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

// CR ends a line, LF is ignored; the text after the last CR is a final line unless it is
// empty or only the end-of-file mark (26). Lines are delivered whole, in order.
void SplitArticleLines(std::string_view text, const std::function<void(std::string_view)>& deliver);
std::vector<std::string> SplitArticleLines(std::string_view text);
// The same lines, found in place: each is delivered as its offset and length in `text`, whose
// bytes the lines with an LF inside are closed up in (the bytes between lines are left over).
void SplitArticleLinesInPlace(char* text, size_t size,
                              const std::function<void(size_t offset, size_t length)>& deliver);

} // namespace core
