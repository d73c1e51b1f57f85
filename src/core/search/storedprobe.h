// What a body's stored bytes tell of a phrase before its text is made. Every byte of the text
// is a stored byte that is no packet's header (a literal's bytes are stored as they are, a
// run's byte once), so a body in which no such byte is one of the phrase's two chosen bytes
// holds no match, whatever its packets. That is found with a count of the chosen bytes among
// all stored bytes, in wide blocks, less those among the headers, which a walk from header to
// header counts: no text is written and none scanned line by line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/catalogue/scramble.h"
#include "core/common/processor.h"

namespace core {

class TPhraseScanner;

class TStoredProbe {
  public:
    // For the two bytes the scanner tests first, each with its case fold.
    explicit TStoredProbe(const TPhraseScanner& scanner, TVectorWidth width = BestVectorWidth());

    // A new body, packed or not.
    void Reset(bool packed);

    // Takes the next stored bytes of the body, the first of them at the key's first position
    // when scrambled; they are left as they are. Once both chosen bytes are seen, the rest of
    // the bytes are not looked at: Text() then counts no further.
    void Take(const uint8_t* stored, size_t count, bool scrambled);

    // Whether both chosen bytes are in the text of the bytes taken: only then can it hold
    // the phrase.
    bool SawBoth() const { return Chosen1 > Headers1 && Chosen2 > Headers2; }
    // The text the bytes taken give, or more where the last packet is cut short.
    uint64_t Text() const { return TextLength; }

    // Stored bytes taken at a time: a whole number of key lengths, in the core's first cache,
    // and few enough that a phrase whose bytes are on a body's first lines is seen after a
    // little of it.
    static constexpr size_t BlockSize = ScrambleKeyLength * 16;

  private:
    void TakeBlock(const uint8_t* stored, size_t count, bool scrambled);

    uint8_t Byte1, Fold1, Byte2, Fold2;
    TVectorWidth Width;
    bool Packed = false;
    uint64_t Chosen1 = 0, Chosen2 = 0;   // stored bytes that are a chosen byte
    uint64_t Headers1 = 0, Headers2 = 0; // of them, packet headers
    uint64_t TextLength = 0;
    size_t Carry = 0; // bytes of the packet at hand still to come
};

} // namespace core
