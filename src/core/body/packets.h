// The packed stream of an article body, and the one expander every reader of it drives: a
// packet's first byte k says what follows, k <= 128 a literal of k bytes, above a run of
// k - 128 copies of the one byte after it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/catalogue/scramble.h"

namespace core {

inline constexpr unsigned MaxLiteralPacket = 128; // the largest packet header of a literal

// Expands a packed stream that comes in pieces of any size: the packet at hand is carried from
// one piece to the next, so pieces need not end at a packet's end, and each call writes no more
// than the room it is given. Stored bytes that are scrambled are descrambled as they are
// expanded (the stream's first byte at the key's first position). At the stream's end what is
// left of a packet is not there: a literal cut short gives the bytes it holds, a run without
// its byte gives nothing.
class TPacketExpander {
  public:
    explicit TPacketExpander(bool scrambled = false);
    // With whole packets copied 32 bytes at a time where the processor can (the default), or
    // 16.
    TPacketExpander(bool scrambled, bool avx2);

    // A new stream from its first byte.
    void Reset(bool scrambled);

    // Expands the stream's next stored bytes in[0, count) into out[0, room): returns the text
    // bytes written, and in `used` the stored bytes taken, all of them unless the room filled.
    size_t Expand(const uint8_t* in, size_t count, size_t& used, char* out, size_t room);

    // The text the next stored bytes give, with what a filled room left owed, written nowhere:
    // takes all of them.
    uint64_t Measure(const uint8_t* in, size_t count);

    // Whether the bytes so far end inside a packet, and where that packet's header is in the
    // stream and what it says.
    bool InPacket() const { return Literal > 0 || AwaitingRun > 0; }
    uint64_t PacketAt() const { return HeaderAt; }
    uint8_t PacketHeader() const { return Header; }

  private:
    const uint8_t* Key = nullptr; // the key from each of its positions on, or no key
    bool Avx2 = false;            // whole packets 32 bytes at a time

    uint64_t Taken = 0; // stored bytes taken so far
    size_t Phase = 0;   // Taken % ScrambleKeyLength
    size_t Literal = 0, Run = 0, AwaitingRun = 0;
    uint8_t RunByte = 0;
    uint64_t HeaderAt = 0;
    uint8_t Header = 0;
};

// A stream whose text is too long for any body: more than this is damaged.
inline constexpr size_t MaxExpandedLength = 16u * 1024u * 1024u;

// What a whole packed stream gives, measured without producing it.
struct TPacketCheck {
    uint64_t Text = 0; // the text's length, with what a last packet cut short gives
    // The last packet when the stream ends inside it: where its header is, the bytes it needs
    // after the header and those that remain, and the text of the packets before it.
    bool Cut = false;
    uint64_t CutAt = 0, Needs = 0, Remain = 0, TextBefore = 0;
};
TPacketCheck CheckPackedStream(const uint8_t* stream, size_t size, bool scrambled);

} // namespace core
