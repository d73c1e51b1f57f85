#include "core/body/packets.h"

#include <algorithm>
#include <cstring>

#include "core/common/processor.h"

namespace core {

namespace {

// Width bytes of in XORed with as many of key, to out, as one vector move.
template <size_t Width>
__attribute__((always_inline)) inline void XorVector(char* out, const uint8_t* in,
                                                     const uint8_t* key) {
    typedef uint8_t TVector __attribute__((vector_size(Width)));
    TVector data, mask;
    std::memcpy(&data, in, Width);
    std::memcpy(&mask, key, Width);
    data ^= mask;
    std::memcpy(out, &data, Width);
}

// MaxLiteralPacket bytes of byte at out, in vectors of Width bytes.
template <size_t Width>
__attribute__((always_inline)) inline void FillPacket(char* out, char byte) {
    // The byte broadcast in a register: a memset of the vector goes through memory in pieces
    // narrower than the vector, and the load of the whole cannot be served from those stores,
    // which stalls every run.
    typedef uint64_t TVector __attribute__((vector_size(Width)));
    const TVector fill = TVector{} + static_cast<uint8_t>(byte) * uint64_t{0x0101010101010101};
#pragma GCC unroll 8
    for (size_t i = 0; i < MaxLiteralPacket; i += Width)
        std::memcpy(out + i, &fill, Width);
}

// count (at most MaxLiteralPacket) bytes of in XORed with as many of key, to out.
inline void XorBytes(char* out, const uint8_t* in, const uint8_t* key, size_t count) {
    size_t i = 0;
    for (; count - i >= 16; i += 16)
        XorVector<16>(out + i, in + i, key + i);
    for (; i < count; ++i)
        out[i] = static_cast<char>(in[i] ^ key[i]);
}

// Moves a stream's position and its key's on by n, less than the key's length (a packet): the
// key's position is carried along rather than divided out for every packet.
inline void StepOn(size_t& pos, size_t& phase, size_t n) {
    pos += n;
    phase += n;
    if (phase >= ScrambleKeyLength) phase -= ScrambleKeyLength;
}

// Where an expansion is: the stored byte at hand, its key position, the text's end so far.
struct TAt {
    size_t Pos, Phase;
    char* Out;
};

// Whole packets while both the stored bytes and the room hold the largest: a literal is
// copied as one block of that size in vectors of Width bytes, a run filled as one block.
template <size_t Width>
__attribute__((always_inline)) inline void WholePackets(const uint8_t* in, size_t count,
                                                        const uint8_t* key, char* end, TAt& at) {
    size_t pos = at.Pos, phase = at.Phase;
    char* o = at.Out;
    const auto step = [&](size_t n) { StepOn(pos, phase, n); };
    while (count - pos > MaxLiteralPacket + 1 && static_cast<size_t>(end - o) >= MaxLiteralPacket) {
        const auto k = static_cast<uint8_t>(in[pos] ^ key[phase]);
        step(1);
        if (k <= MaxLiteralPacket) {
#pragma GCC unroll 8
            for (size_t i = 0; i < MaxLiteralPacket; i += Width)
                XorVector<Width>(o + i, in + pos + i, key + phase + i);
            o += k;
            step(k);
        } else {
            FillPacket<Width>(o, static_cast<char>(in[pos] ^ key[phase]));
            step(1);
            o += k - MaxLiteralPacket;
        }
    }
    at = {pos, phase, o};
}

void WholePacketsNarrow(const uint8_t* in, size_t count, const uint8_t* key, char* end, TAt& at) {
    WholePackets<16>(in, count, key, end, at);
}

__attribute__((target("avx2"))) void WholePacketsAvx2(const uint8_t* in, size_t count,
                                                      const uint8_t* key, char* end, TAt& at) {
    WholePackets<32>(in, count, key, end, at);
}

// The key from each of its positions on for a packet's length, so that a packet is
// descrambled in one block from wherever it starts; and no key, for a stream not scrambled.
struct TKeyRuns {
    static constexpr size_t Length = ScrambleKeyLength + MaxLiteralPacket;
    uint8_t Key[Length] = {}, None[Length] = {};
    TKeyRuns() { Descramble(Key, Length); }
};

const TKeyRuns& KeyRuns() {
    static const TKeyRuns runs;
    return runs;
}

} // namespace

TPacketExpander::TPacketExpander(bool scrambled) : TPacketExpander(scrambled, HasAvx2()) {}

TPacketExpander::TPacketExpander(bool scrambled, bool avx2) : Avx2(avx2 && HasAvx2()) {
    Reset(scrambled);
}

void TPacketExpander::Reset(bool scrambled) {
    Key = scrambled ? KeyRuns().Key : KeyRuns().None;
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
    const auto step = [&](size_t n) { StepOn(pos, phase, n); };
    for (;;) {
        if (Run > 0) {
            const size_t n = std::min(Run, static_cast<size_t>(end - o));
            if (n > 0) std::memset(o, RunByte, n); // a room of nothing may be no block at all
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
        TAt at{pos, phase, o};
        if (Avx2)
            WholePacketsAvx2(in, count, key, end, at);
        else
            WholePacketsNarrow(in, count, key, end, at);
        pos = at.Pos;
        phase = at.Phase;
        o = at.Out;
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
    const auto step = [&](size_t n) { StepOn(pos, phase, n); };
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
    // Only the headers are descrambled: a literal's bytes are passed over. Packets the bytes
    // hold whole first, with nothing kept of them.
    while (count - pos > MaxLiteralPacket + 1) {
        const auto k = static_cast<uint8_t>(in[pos] ^ key[phase]);
        if (k <= MaxLiteralPacket) {
            text += k;
            step(1 + size_t{k});
        } else {
            text += k - MaxLiteralPacket;
            step(2);
        }
    }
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
