// Terminal input bytes in timed chunks through the decoder: byte 0 picks UTF-8 or Latin-1
// (bit 0) and the ESC delay (the other bits, in 2 ms steps), then each chunk is one control byte
// (low 5 bits: length - 1, high 3 bits: tens of milliseconds since the last chunk) and its bytes.
#include "framework/base/keys.h"
#include "framework/terminal/inputdecoder.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace fw;

namespace {

void CheckEvent(const TEvent& ev) {
    switch (ev.What) {
    case evKeyDown:
        Check(ev.KeyDown.KeyCode != 0 || ev.KeyDown.MetaKeyCode != 0 || ev.KeyDown.NoPcChar);
        Check(!ev.KeyDown.NoPcChar || ev.KeyDown.KeyCode == 0);
        Check(ev.KeyDown.MetaKeyCode == 0 || GetAltChar(ev.KeyDown.MetaKeyCode) != 0);
        break;
    case evMouseDown:
    case evMouseUp:
    case evMouseMove:
    case evMouseWheel:
        Check(ev.Mouse.Where.X >= 0 && ev.Mouse.Where.Y >= 0);
        Check(ev.Mouse.Where.X < 10000 && ev.Mouse.Where.Y < 10000);
        Check((ev.Mouse.Buttons & ~(mbLeftButton | mbRightButton)) == 0);
        Check(ev.What != evMouseWheel || ev.Mouse.Wheel == 1 || ev.Mouse.Wheel == -1);
        Check(ev.What != evMouseDown || ev.Mouse.Buttons != 0);
        break;
    default:
        Check(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int delay = (data[0] >> 1) * 2;
    TInputDecoder decoder((data[0] & 1) == 0, delay);
    size_t fed = 0, events = 0, i = 1;
    uint64_t now = 0;
    TEvent ev;
    while (i < size) {
        const uint8_t control = data[i++];
        const size_t length = std::min<size_t>((control & 0x1F) + 1, size - i);
        now += (control >> 5) * 10u;
        decoder.Feed(data + i, length, now);
        i += length;
        fed += length;
        while (decoder.Next(ev, now)) {
            CheckEvent(ev);
            Check(++events <= fed); // every event takes at least one byte
        }
        const int wait = decoder.WaitMs(now);
        Check(wait <= delay);
        Check(decoder.Pending() <= TInputDecoder::MaxSequence + 1); // a partial (Alt-)sequence
    }
    now += static_cast<uint64_t>(delay);
    while (decoder.Next(ev, now)) {
        CheckEvent(ev);
        Check(++events <= fed);
    }
    // Once the delay is over nothing is left waiting.
    Check(decoder.Pending() == 0);
    Check(decoder.WaitMs(now) == -1);
    return 0;
}
