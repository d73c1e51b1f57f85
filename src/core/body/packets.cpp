#include "core/body/packets.h"

#include <algorithm>
#include <cstring>

namespace core {

namespace {

typedef uint8_t TBytes16 __attribute__((vector_size(16)));

inline void Xor16(char* out, const uint8_t* in, const uint8_t* key) {
    TBytes16 data, mask;
    std::memcpy(&data, in, 16);
    std::memcpy(&mask, key, 16);
    data ^= mask;
    std::memcpy(out, &data, 16);
}

// A whole literal's room: MaxLiteralPacket bytes of in XORed with as many of key, to out, as
// eight wide moves in a row.
inline void XorPacket(char* out, const uint8_t* in, const uint8_t* key) {
#pragma GCC unroll 8
    for (size_t i = 0; i < MaxLiteralPacket; i += 16)
        Xor16(out + i, in + i, key + i);
}

// count (at most MaxLiteralPacket) bytes of in XORed with as many of key, to out.
inline void XorBytes(char* out, const uint8_t* in, const uint8_t* key, size_t count) {
    size_t i = 0;
    for (; count - i >= 16; i += 16)
        Xor16(out + i, in + i, key + i);
    for (; i < count; ++i)
        out[i] = static_cast<char>(in[i] ^ key[i]);
}

} // namespace

TPacketExpander::TPacketExpander(bool scrambled) {
    Descramble(KeyRun.data(), KeyRun.size());
    Reset(scrambled);
}

void TPacketExpander::Reset(bool scrambled) {
    Key = scrambled ? KeyRun.data() : NoKeyRun.data();
    Taken = 0;
    Phase = 0;
    Literal = Run = AwaitingRun = 0;
    RunByte = 0;
    HeaderAt = 0;
    Header = 0;
}

size_t TPacketExpander::Expand(const uint8_t* in, size_t count, size_t& used, char* out,
                               size_t room) {
    const uint8_t* const key = Key;
    size_t pos = 0, phase = Phase;
    char* o = out;
    char* const end = out + room;
    // The key's position is carried along rather than divided out for every packet.
    const auto step = [&](size_t n) {
        pos += n;
        phase += n;
        if (phase >= ScrambleKeyLength) phase -= ScrambleKeyLength;
    };
    for (;;) {
        if (Run > 0) {
            const size_t n = std::min(Run, static_cast<size_t>(end - o));
            std::memset(o, RunByte, n);
            o += n;
            Run -= n;
            if (Run > 0) break;
        }
        if (Literal > 0) {
            const size_t n = std::min({Literal, count - pos, static_cast<size_t>(end - o)});
            XorBytes(o, in + pos, key + phase, n);
            o += n;
            step(n);
            Literal -= n;
            if (Literal > 0) break;
        }
        if (AwaitingRun > 0) {
            if (pos == count) break;
            RunByte = static_cast<uint8_t>(in[pos] ^ key[phase]);
            step(1);
            Run = AwaitingRun;
            AwaitingRun = 0;
            continue;
        }
        // Whole packets while both the stored bytes and the room hold the largest: a literal
        // is copied as one block of that size, a run filled as one.
        while (count - pos > MaxLiteralPacket + 1 &&
               static_cast<size_t>(end - o) >= MaxLiteralPacket) {
            const auto k = static_cast<uint8_t>(in[pos] ^ key[phase]);
            step(1);
            if (k <= MaxLiteralPacket) {
                XorPacket(o, in + pos, key + phase);
                o += k;
                step(k);
            } else {
                std::memset(o, static_cast<char>(in[pos] ^ key[phase]), MaxLiteralPacket);
                step(1);
                o += k - MaxLiteralPacket;
            }
        }
        if (pos == count || o == end) break;
        Header = static_cast<uint8_t>(in[pos] ^ key[phase]);
        HeaderAt = Taken + pos;
        step(1);
        if (Header <= MaxLiteralPacket)
            Literal = Header;
        else
            AwaitingRun = Header - MaxLiteralPacket;
    }
    Taken += pos;
    Phase = phase;
    used = pos;
    return static_cast<size_t>(o - out);
}

uint64_t TPacketExpander::Measure(const uint8_t* in, size_t count) {
    const uint8_t* const key = Key;
    size_t pos = 0, phase = Phase;
    const auto step = [&](size_t n) {
        pos += n;
        phase += n; // n is at most a literal packet, shorter than the key
        if (phase >= ScrambleKeyLength) phase -= ScrambleKeyLength;
    };
    uint64_t text = Run;
    Run = 0;
    if (Literal > 0) {
        const size_t n = std::min(Literal, count);
        text += n;
        step(n);
        Literal -= n;
    }
    if (AwaitingRun > 0 && pos < count) {
        text += AwaitingRun;
        step(1);
        AwaitingRun = 0;
    }
    // Only the headers are descrambled: a literal's bytes are passed over.
    while (pos < count) {
        const auto k = static_cast<uint8_t>(in[pos] ^ key[phase]);
        HeaderAt = Taken + pos;
        Header = k;
        step(1);
        const size_t left = count - pos;
        if (k <= MaxLiteralPacket) {
            const size_t n = std::min<size_t>(k, left);
            text += n;
            step(n);
            Literal = k - n;
        } else if (left > 0) {
            text += k - MaxLiteralPacket;
            step(1);
        } else {
            AwaitingRun = k - MaxLiteralPacket;
        }
    }
    Taken += pos;
    Phase = phase;
    return text;
}

TPacketCheck CheckPackedStream(const uint8_t* stream, size_t size, bool scrambled) {
    TPacketExpander packets(scrambled);
    TPacketCheck check;
    check.Text = check.TextBefore = packets.Measure(stream, size);
    if (packets.InPacket()) {
        const uint8_t k = packets.PacketHeader();
        check.Cut = true;
        check.CutAt = packets.PacketAt();
        check.Remain = size - check.CutAt - 1;
        check.Needs = k <= MaxLiteralPacket ? k : 1;
        // What the cut literal gave is not the packets' before it.
        if (k <= MaxLiteralPacket) check.TextBefore -= check.Remain;
    }
    return check;
}

} // namespace core
