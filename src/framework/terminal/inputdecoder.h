// Turns the bytes a terminal sends into key events with PC key codes and raw mouse reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/base/event.h"

namespace fw {

// The ESC delay the user set in the curses way: ESCDELAY in milliseconds (value may be null).
// Anything but a plain number gives the default; a number past the maximum is cut to it.
int EscDelayFrom(const char* value);

class TInputDecoder {
  public:
    // An escape byte with nothing after it for this long is the Esc key itself; long enough
    // for the rest of a key's sequence to come over a slow link.
    static constexpr int DefaultEscDelayMs = 100;
    static constexpr int MaxEscDelayMs = 10000;
    // A sequence longer than this is junk and dropped.
    static constexpr size_t MaxSequence = 64;

    // utf8: the terminal sends UTF-8, and a character U+0080 | c, for c a letter or digit, is
    // reported with Alt-c as its second reading (MetaKeyCode); otherwise a byte 0x80 | c is
    // Alt-c sent as 8-bit meta, and other bytes of 0x80 and above are Latin-1.
    explicit TInputDecoder(bool utf8 = true, int escDelayMs = DefaultEscDelayMs)
        : Utf8(utf8), EscDelay(escDelayMs) {}

    int EscDelayMs() const { return EscDelay; }

    // Appends bytes that arrived at nowMs.
    void Feed(const uint8_t* data, size_t size, uint64_t nowMs);

    // Takes the next event out of the bytes fed so far. Returns false when none is complete;
    // WaitMs then says how long to wait for more bytes before a partial sequence is taken
    // as it stands.
    bool Next(TEvent& event, uint64_t nowMs);

    // Milliseconds until a partial sequence times out (0: it has), -1 when none is waiting.
    int WaitMs(uint64_t nowMs) const;

    // Bytes fed and not yet decoded.
    size_t Pending() const { return Buffer.size() - Head; }

    // Mouse buttons held as far as the reports tell.
    uint8_t HeldButtons() const { return Held; }

    // Forgets pending bytes and held buttons (after the terminal was given away).
    void Reset();

    struct TParse;

  private:
    TParse ParseAt(const uint8_t* p, size_t n, bool force);
    TParse ParseEscape(const uint8_t* p, size_t n, bool force);
    TParse ParseCsi(const uint8_t* p, size_t n, bool force, uint8_t extraMods);
    TParse ParseSs3(const uint8_t* p, size_t n, bool force, uint8_t extraMods);
    TParse ParseSgrMouse(const uint8_t* p, size_t n, bool force);
    TParse ParseUtf8(const uint8_t* p, size_t n, bool force) const;
    bool DecodeMouse(int code, int x, int y, bool sgrRelease, TEvent& event);

    bool Utf8;
    int EscDelay;
    std::string Buffer;
    size_t Head = 0;
    uint64_t LastFeedMs = 0;
    size_t ForceEnd = 0;      // bytes before this waited too long and are taken as they stand
    bool Waiting = false;     // the front of the buffer is a partial sequence
    bool SkippingCsi = false; // dropping the rest of an overlong sequence
    uint8_t Held = 0;
};

} // namespace fw
