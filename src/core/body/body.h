// Article body retrieval: read, test, descramble, expand, and split into lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// CR ends a line, LF is ignored; the text after the last CR is a final line unless it is
// empty or only the end-of-file mark (26). Lines are delivered whole, in order.
void SplitArticleLines(std::string_view text, const std::function<void(std::string_view)>& deliver);
std::vector<std::string> SplitArticleLines(std::string_view text);
// The same lines, found in place: each is delivered as its offset and length in `text`, whose
// bytes the lines with an LF inside are closed up in (the bytes between lines are left over).
void SplitArticleLinesInPlace(char* text, size_t size,
                              const std::function<void(size_t offset, size_t length)>& deliver);

} // namespace core
