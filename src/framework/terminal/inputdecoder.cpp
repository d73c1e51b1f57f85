#include "framework/terminal/inputdecoder.h"

#include <algorithm>
#include <array>

#include "framework/base/keys.h"
#include "framework/terminal/termkeys.h"

namespace fw {

// The outcome of decoding at the front of the buffer: how many bytes one event (or one piece
// of junk) takes, or that the bytes so far are the start of a longer sequence.
struct TInputDecoder::TParse {
    bool NeedMore = false;
    size_t Length = 0;
    bool HasEvent = false;
    bool FromSequence = false; // an escape sequence naming a key (Alt may be put in front)
    bool Overlong = false;     // a sequence cut at MaxSequence: skip to its final byte
    TEvent Event;
};

namespace {

using TParse = TInputDecoder::TParse;

TParse More() {
    TParse r;
    r.NeedMore = true;
    return r;
}

TParse Drop(size_t length) {
    TParse r;
    r.Length = std::max<size_t>(length, 1);
    return r;
}

TParse Overlong(size_t length) {
    TParse r = Drop(length);
    r.Overlong = true;
    return r;
}

TParse Key(size_t length, TKeyDownEvent key) {
    TParse r = Drop(length);
    if (key.KeyCode == 0 && key.MetaKeyCode == 0 && !key.NoPcChar) return r;
    r.HasEvent = true;
    r.Event.What = evKeyDown;
    r.Event.KeyDown = key;
    return r;
}

TParse NamedKey(size_t length, TTermKey key, uint8_t mods) {
    TParse r = Key(length, TranslateTermKey(key, mods));
    r.FromSequence = true;
    return r;
}

TParse CharKey(size_t length, char32_t ch, uint8_t mods = 0) {
    return Key(length, TranslateTermChar(ch, mods));
}

// xterm's modifier parameter (1 + bits) as bits; 0 and 1 mean none.
uint8_t ModsOf(unsigned param) {
    return param >= 2 && param <= 16 ? static_cast<uint8_t>(param - 1) : uint8_t{0};
}

// The "CSI n ~" keys, by n.
bool TildeKey(unsigned n, TTermKey& key) {
    struct TRow {
        uint8_t N;
        TTermKey Key;
    };
    static constexpr std::array<TRow, 20> Rows = {{
        {1, tkHome}, {2, tkIns}, {3, tkDel}, {4, tkEnd},  {5, tkPgUp}, {6, tkPgDn}, {7, tkHome},
        {8, tkEnd},  {11, tkF1}, {12, tkF2}, {13, tkF3},  {14, tkF4},  {15, tkF5},  {17, tkF6},
        {18, tkF7},  {19, tkF8}, {20, tkF9}, {21, tkF10}, {23, tkF11}, {24, tkF12},
    }};
    for (const TRow& row : Rows)
        if (row.N == n) {
            key = row.Key;
            return true;
        }
    return false;
}

// Final bytes that name a key alike in CSI and SS3 form.
bool LetterKey(uint8_t final, TTermKey& key) {
    switch (final) {
    case 'A':
        key = tkUp;
        return true;
    case 'B':
        key = tkDown;
        return true;
    case 'C':
        key = tkRight;
        return true;
    case 'D':
        key = tkLeft;
        return true;
    case 'H':
        key = tkHome;
        return true;
    case 'F':
        key = tkEnd;
        return true;
    case 'P':
        key = tkF1;
        return true;
    case 'Q':
        key = tkF2;
        return true;
    case 'R':
        key = tkF3;
        return true;
    case 'S':
        key = tkF4;
        return true;
    default:
        return false;
    }
}

// Up to MaxParams numbers of a parameter string, ';'-separated; ':' sub-parameters are skipped.
struct TParams {
    static constexpr size_t MaxParams = 4;
    std::array<unsigned, MaxParams> Value{};
    size_t Count = 0;
    unsigned Get(size_t i, unsigned otherwise) const {
        return i < Count && Value[i] != 0 ? Value[i] : otherwise;
    }
};

TParams ParseParams(const uint8_t* p, size_t n) {
    TParams params;
    if (n == 0) return params;
    size_t index = 0;
    bool sub = false;
    params.Count = 1;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = p[i];
        if (c == ';') {
            sub = false;
            if (++index < TParams::MaxParams) params.Count = index + 1;
        } else if (c == ':') {
            sub = true;
        } else if (c >= '0' && c <= '9' && !sub && index < TParams::MaxParams) {
            unsigned& v = params.Value[index];
            v = std::min(v * 10 + (c - '0'), 100000u);
        }
    }
    return params;
}

size_t Utf8Length(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether byte i (1-based after the lead) can continue a sequence starting with lead.
bool Utf8Continues(uint8_t lead, size_t i, uint8_t c) {
    if (i == 1) {
        if (lead == 0xE0) return c >= 0xA0 && c <= 0xBF; // no overlong forms
        if (lead == 0xED) return c >= 0x80 && c <= 0x9F; // no surrogates
        if (lead == 0xF0) return c >= 0x90 && c <= 0xBF;
        if (lead == 0xF4) return c >= 0x80 && c <= 0x8F; // nothing past U+10FFFF
    }
    return c >= 0x80 && c <= 0xBF;
}

} // namespace

int EscDelayFrom(const char* value) {
    if (value == nullptr || *value == '\0') return TInputDecoder::DefaultEscDelayMs;
    long ms = 0;
    for (const char* c = value; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return TInputDecoder::DefaultEscDelayMs;
        ms = std::min<long>(ms * 10 + (*c - '0'), TInputDecoder::MaxEscDelayMs);
    }
    return static_cast<int>(ms);
}

void TInputDecoder::Feed(const uint8_t* data, size_t size, uint64_t nowMs) {
    if (size == 0) return;
    if (Head > 0 && (Head == Buffer.size() || Head >= 4096)) {
        Buffer.erase(0, Head);
        ForceEnd = ForceEnd > Head ? ForceEnd - Head : 0;
        Head = 0;
    }
    // Bytes that waited past the delay are decoded as they stand, whatever follows now.
    if (Head < Buffer.size() && nowMs >= LastFeedMs + static_cast<uint64_t>(EscDelay))
        ForceEnd = Buffer.size();
    Buffer.append(reinterpret_cast<const char*>(data), size);
    LastFeedMs = nowMs;
    Waiting = false;
}

bool TInputDecoder::Next(TEvent& event, uint64_t nowMs) {
    const bool timedOut = nowMs >= LastFeedMs + static_cast<uint64_t>(EscDelay);
    while (Head < Buffer.size()) {
        const auto* p = reinterpret_cast<const uint8_t*>(Buffer.data()) + Head;
        if (SkippingCsi) { // the rest of an overlong sequence, up to its final byte
            if (*p >= 0x20 && *p <= 0x3F) {
                ++Head;
                continue;
            }
            SkippingCsi = false;
            if (*p >= 0x40 && *p <= 0x7E) ++Head;
            continue;
        }
        const bool forced = Head < ForceEnd;
        const size_t end = forced ? ForceEnd : Buffer.size();
        TParse r = ParseAt(p, end - Head, forced || timedOut);
        if (r.NeedMore) {
            Waiting = true;
            return false;
        }
        Head += std::min(r.Length, end - Head);
        if (r.Overlong) SkippingCsi = true;
        if (r.HasEvent) {
            event = r.Event;
            return true;
        }
    }
    Waiting = false;
    Buffer.clear();
    Head = 0;
    ForceEnd = 0;
    return false;
}

int TInputDecoder::WaitMs(uint64_t nowMs) const {
    if (!Waiting || Head >= Buffer.size()) return -1;
    const uint64_t due = LastFeedMs + static_cast<uint64_t>(EscDelay);
    return nowMs >= due ? 0 : static_cast<int>(due - nowMs);
}

void TInputDecoder::Reset() {
    Buffer.clear();
    Head = 0;
    Waiting = false;
    SkippingCsi = false;
    ForceEnd = 0;
    Held = 0;
}

TParse TInputDecoder::ParseAt(const uint8_t* p, size_t n, bool force) {
    const uint8_t c = p[0];
    if (c == 0x1B) return ParseEscape(p, n, force);
    if (c < 0x80) return CharKey(1, c);
    if (!Utf8) {
        // 8-bit meta for a letter or digit, the keys with an Alt code of their own.
        const auto low = static_cast<uint8_t>(c & 0x7F);
        return GetAltCode(low) != 0 ? CharKey(1, low, tmAlt) : CharKey(1, c);
    }
    return ParseUtf8(p, n, force);
}

TParse TInputDecoder::ParseUtf8(const uint8_t* p, size_t n, bool force) const {
    const uint8_t lead = p[0];
    const size_t length = Utf8Length(lead);
    if (length == 0) return Drop(1);
    char32_t cp = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (size_t i = 1; i < length; ++i) {
        if (i >= n) return force ? Drop(i) : More();
        if (!Utf8Continues(lead, i, p[i])) return Drop(i);
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    TKeyDownEvent key = TranslateTermChar(cp, 0);
    // xterm's 8-bit meta in a UTF-8 locale (the default where a multiplexer keeps our request
    // for ESC from reaching it) sends Alt-x as U+00F8: the key's code with bit 7 set.
    if (cp >= 0x80 && cp <= 0xFF) key.MetaKeyCode = GetAltCode(static_cast<uint8_t>(cp & 0x7F));
    return Key(length, key);
}

TParse TInputDecoder::ParseEscape(const uint8_t* p, size_t n, bool force) {
    if (n == 1) return force ? NamedKey(1, tkEsc, 0) : More();
    const uint8_t c = p[1];
    if (c == '[') return ParseCsi(p, n, force, 0);
    if (c == 'O') return ParseSs3(p, n, force, 0);
    if (c == 0x1B) {
        // Alt with a key sent as a sequence (ESC ESC [ A), or Esc pressed twice.
        if (n == 2) return force ? NamedKey(1, tkEsc, 0) : More();
        TParse inner;
        if (p[2] == '[')
            inner = ParseCsi(p + 1, n - 1, force, tmAlt);
        else if (p[2] == 'O')
            inner = ParseSs3(p + 1, n - 1, force, tmAlt);
        else
            return NamedKey(1, tkEsc, 0);
        if (inner.NeedMore) return inner;
        if (!inner.HasEvent || !inner.FromSequence) return NamedKey(1, tkEsc, 0);
        inner.Length += 1;
        return inner;
    }
    if (c < 0x20 || c == 0x7F) {
        if (c == 0x0D || c == 0x09 || c == 0x08 || c == 0x7F) return CharKey(2, c, tmAlt);
        return NamedKey(1, tkEsc, 0);
    }
    if (c < 0x80 || !Utf8) return CharKey(2, c, tmAlt);
    TParse inner = ParseUtf8(p + 1, n - 1, force);
    if (inner.NeedMore) return inner;
    // After ESC, Alt is said already: the character is the only reading.
    inner.Event.KeyDown.MetaKeyCode = 0;
    if (!inner.HasEvent || inner.Event.KeyDown.KeyCode == 0) return NamedKey(1, tkEsc, 0);
    inner.Length += 1;
    inner.Event.KeyDown.Shift |= kbAltShift;
    return inner;
}

TParse TInputDecoder::ParseCsi(const uint8_t* p, size_t n, bool force, uint8_t extraMods) {
    if (n == 2) return force ? CharKey(2, '[', tmAlt) : More();
    const uint8_t c2 = p[2];
    if (c2 == 'M') { // X10 / normal tracking: three bytes of button and position, each + 32
        if (n < 6) return force ? Drop(n) : More();
        TParse r = Drop(6);
        r.HasEvent = DecodeMouse(p[3] - 32, p[4] - 32, p[5] - 32, false, r.Event);
        return r;
    }
    if (c2 == '<') return ParseSgrMouse(p, n, force);
    if (c2 == '[') { // Linux console F1..F5
        if (n == 3) return force ? Drop(3) : More();
        const uint8_t c3 = p[3];
        if (c3 >= 'A' && c3 <= 'E') return NamedKey(4, TTermKey(tkF1 + (c3 - 'A')), extraMods);
        return Drop(c3 >= 0x20 && c3 < 0x7F ? 4 : 3);
    }
    size_t i = 2;
    while (i < n && p[i] >= 0x30 && p[i] <= 0x3F && i < MaxSequence)
        ++i;
    const size_t paramEnd = i;
    const bool privateMarker = c2 >= 0x3C && c2 <= 0x3F;
    // rxvt ends Shift-modified keys with '$', which is otherwise an intermediate byte.
    if (!(i < n && p[i] == '$' && !privateMarker))
        while (i < n && p[i] >= 0x20 && p[i] <= 0x2F && i < MaxSequence)
            ++i;
    if (i >= MaxSequence) return Overlong(i);
    if (i == n) return force ? Drop(n) : More();
    const uint8_t final = p[i];
    if (final < 0x40 || final > 0x7E) {
        if (final != '$') return Drop(i); // the odd byte starts the next event
    }
    const size_t length = i + 1;
    if (privateMarker || i != paramEnd) return Drop(length);

    const TParams params = ParseParams(p + 2, paramEnd - 2);
    const uint8_t mods = static_cast<uint8_t>(ModsOf(params.Get(1, 1)) | extraMods);
    TTermKey key{};
    if (LetterKey(final, key)) return NamedKey(length, key, mods);
    switch (final) {
    case 'Z':
        return NamedKey(length, tkTab, static_cast<uint8_t>(mods | tmShift));
    case 'a':
    case 'b':
    case 'c':
    case 'd': { // rxvt Shift-arrows
        static constexpr TTermKey Arrows[4] = {tkUp, tkDown, tkRight, tkLeft};
        return NamedKey(length, Arrows[final - 'a'], static_cast<uint8_t>(extraMods | tmShift));
    }
    case '~':
    case '^':
    case '$':
    case '@': {
        const unsigned number = params.Get(0, 0);
        if (final == '~' && number == 27 && params.Count >= 3) { // xterm modifyOtherKeys
            TParse r = CharKey(length, params.Get(2, 0), mods);
            r.FromSequence = true;
            return r;
        }
        if (!TildeKey(number, key)) return Drop(length);
        uint8_t extra = 0;
        if (final == '^') extra = tmCtrl;
        if (final == '$') extra = tmShift;
        if (final == '@') extra = tmCtrl | tmShift;
        return NamedKey(length, key, static_cast<uint8_t>(mods | extra));
    }
    case 'u': { // CSI code ; mods u
        TParse r = CharKey(length, params.Get(0, 0), mods);
        r.FromSequence = true;
        return r;
    }
    default:
        return Drop(length); // focus reports and sequences that name no key
    }
}

TParse TInputDecoder::ParseSs3(const uint8_t* p, size_t n, bool force, uint8_t extraMods) {
    if (n == 2) return force ? CharKey(2, 'O', tmAlt) : More();
    size_t i = 2;
    while (i < n && i < 8 && ((p[i] >= '0' && p[i] <= '9') || p[i] == ';'))
        ++i;
    if (i == n) return force ? (i == 2 ? CharKey(2, 'O', tmAlt) : Drop(n)) : More();
    const uint8_t final = p[i];
    if (final < 0x40 || final > 0x7E) return i == 2 ? CharKey(2, 'O', tmAlt) : Drop(i);
    const size_t length = i + 1;
    // Some terminals put the modifier alone ("ESC O 5 A"), others after "1;".
    size_t start = 2;
    for (size_t j = 2; j < i; ++j)
        if (p[j] == ';') start = j + 1;
    unsigned modParam = 1;
    if (start < i) {
        modParam = 0;
        for (size_t j = start; j < i; ++j)
            modParam = modParam * 10 + (p[j] - '0');
    }
    const uint8_t mods = static_cast<uint8_t>(ModsOf(modParam) | extraMods);
    TTermKey key{};
    if (LetterKey(final, key)) return NamedKey(length, key, mods);
    if (final == 'M') return NamedKey(length, tkEnter, mods);
    if (final >= 'a' && final <= 'd') { // rxvt Ctrl-arrows
        static constexpr TTermKey Arrows[4] = {tkUp, tkDown, tkRight, tkLeft};
        return NamedKey(length, Arrows[final - 'a'], static_cast<uint8_t>(extraMods | tmCtrl));
    }
    if (final >= 'j' && final <= 'y') { // the keypad in application mode
        static constexpr char Keypad[] = "*+,-./0123456789";
        TParse r = CharKey(length, static_cast<uint8_t>(Keypad[final - 'j']), extraMods);
        r.FromSequence = true;
        return r;
    }
    if (final == 'X') return CharKey(length, '=', extraMods);
    return Drop(length);
}

TParse TInputDecoder::ParseSgrMouse(const uint8_t* p, size_t n, bool force) {
    // ESC [ < button ; column ; row (M press or motion | m release)
    std::array<int, 3> v{};
    size_t field = 0;
    size_t i = 3;
    for (; i < n && i < MaxSequence; ++i) {
        const uint8_t c = p[i];
        if (c >= '0' && c <= '9') {
            v[field] = std::min(v[field] * 10 + (c - '0'), 100000);
        } else if (c == ';') {
            if (++field >= v.size()) return Overlong(i + 1); // skip the rest
        } else if ((c == 'M' || c == 'm') && field == 2) {
            TParse r = Drop(i + 1);
            r.HasEvent = DecodeMouse(v[0], v[1], v[2], c == 'm', r.Event);
            return r;
        } else {
            return Drop(c >= 0x20 && c <= 0x7E ? i + 1 : i);
        }
    }
    if (i >= MaxSequence) return Overlong(i);
    return force ? Drop(n) : More();
}

bool TInputDecoder::DecodeMouse(int code, int x, int y, bool sgrRelease, TEvent& event) {
    if (code < 0) return false;
    event = TEvent{};
    event.Mouse.Where = {std::clamp(x - 1, 0, 9999), std::clamp(y - 1, 0, 9999)};
    if (code & 0x80) return false; // buttons 8 and up
    const int button = code & 3;
    if (code & 0x40) { // wheel: 0 up, 1 down; 2 and 3 scroll sideways
        if (button > 1 || sgrRelease) return false;
        event.What = evMouseWheel;
        event.Mouse.Wheel = button == 0 ? int8_t{-1} : int8_t{1};
        event.Mouse.Buttons = Held;
        return true;
    }
    uint8_t bit = 0;
    if (button == 0) bit = mbLeftButton;
    if (button == 2) bit = mbRightButton;
    if (code & 0x20) { // motion, with the lowest button held (3: none)
        if (button == 3)
            Held = 0;
        else
            Held |= bit;
        event.What = evMouseMove;
        event.Mouse.Buttons = Held;
        return true;
    }
    if (sgrRelease) {
        if (bit == 0) return false;
        Held = static_cast<uint8_t>(Held & ~bit);
        event.What = evMouseUp;
        event.Mouse.Buttons = Held;
        return true;
    }
    if (button == 3) { // the older form does not say which button went up
        if (Held == 0) return false;
        Held = 0;
        event.What = evMouseUp;
        event.Mouse.Buttons = 0;
        return true;
    }
    if (bit == 0) return false; // the middle button has no part
    Held |= bit;
    event.What = evMouseDown;
    event.Mouse.Buttons = Held;
    return true;
}

} // namespace fw
