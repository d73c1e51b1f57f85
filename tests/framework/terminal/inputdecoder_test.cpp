/*
 * Checks that terminal bytes become the right key and mouse events, with time passed in as plain
 * numbers so that no test has to sleep. Bytes go in through Feed with their arrival time, and Next
 * hands out one event per call until it returns false; asking again with a later time settles a
 * sequence left unfinished. The table tests turn each event into a TExpect and then into a line of
 * text, so that a failure prints readable fields. Other tests look directly at what that text
 * leaves out, such as MetaKeyCode, WaitMs and HeldButtons.
 */
#include "framework/terminal/inputdecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/keys.h"

using namespace fw;

namespace {

// The parts of an event that the tables compare, whichever kind it is. MetaKeyCode is not among
// them, so the case for e acute passes in the big table whatever its Alt reading; that has a test
// of its own.
struct TExpect {
    uint16_t What = evNothing;
    uint16_t KeyCode = 0;
    uint16_t Shift = 0;
    TPoint Where;
    uint8_t Buttons = 0;
    int8_t Wheel = 0;
    bool NoPcChar = false;
};

TExpect K(uint16_t code, uint16_t shift = 0) {
    return {evKeyDown, code, shift, {}, 0, 0};
}
// A typed character the PC character set has no code for.
TExpect NoPc(uint16_t shift = 0) {
    TExpect e = K(0, shift);
    e.NoPcChar = true;
    return e;
}
// x and y count from 0, and buttons is the full set held after the event: pressing right while
// left is down expects mbLeftButton | mbRightButton.
TExpect Down(int x, int y, uint8_t buttons) {
    return {evMouseDown, 0, 0, {x, y}, buttons, 0};
}
TExpect Up(int x, int y, uint8_t buttons) {
    return {evMouseUp, 0, 0, {x, y}, buttons, 0};
}
TExpect Move(int x, int y, uint8_t buttons) {
    return {evMouseMove, 0, 0, {x, y}, buttons, 0};
}
TExpect Wheel(int x, int y, int8_t wheel) {
    return {evMouseWheel, 0, 0, {x, y}, 0, wheel};
}

std::string Describe(const TExpect& e) {
    // The longest line, with 32-bit coordinates at their widest and the no-pc-char suffix, takes
    // 92 characters and the closing zero. snprintf would cut a longer one.
    char text[112];
    std::snprintf(text, sizeof text,
                  "what=%04X key=%04X shift=%02X at=(%d,%d) buttons=%u wheel=%d%s", e.What,
                  e.KeyCode, e.Shift, e.Where.X, e.Where.Y, e.Buttons, e.Wheel,
                  e.NoPcChar ? " no-pc-char" : "");
    return text;
}

// Reads only the half of the event that What selects, so leftovers in the reused TEvent cannot
// upset a comparison. Whatever is not evKeyDown is read as a mouse event.
TExpect Observed(const TEvent& ev) {
    TExpect e;
    e.What = ev.What;
    if (ev.What == evKeyDown) {
        e.KeyCode = ev.KeyDown.KeyCode;
        e.Shift = ev.KeyDown.Shift;
        e.NoPcChar = ev.KeyDown.NoPcChar;
    } else {
        e.Where = ev.Mouse.Where;
        e.Buttons = ev.Mouse.Buttons;
        e.Wheel = ev.Mouse.Wheel;
    }
    return e;
}

// Feeds the bytes at once, takes what is complete, then lets any partial sequence time out.
std::vector<std::string> DecodeAll(TInputDecoder& decoder, const std::string& bytes) {
    decoder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 1000);
    std::vector<std::string> out;
    TEvent ev;
    while (decoder.Next(ev, 1000))
        out.push_back(Describe(Observed(ev)));
    // A full delay later the rest is settled, as keys or by being dropped. Pending input can hold
    // several keys, as ESC ESC does, hence the loop.
    while (decoder.Next(ev, 1000 + TInputDecoder::DefaultEscDelayMs))
        out.push_back(Describe(Observed(ev)));
    return out;
}

std::vector<std::string> Describe(const std::vector<TExpect>& events) {
    std::vector<std::string> out;
    for (const TExpect& e : events)
        out.push_back(Describe(e));
    return out;
}

struct Case {
    const char* Name;
    std::string Bytes;
    std::vector<TExpect> Events;
};

// Kept apart from the text that follows, because a hex escape takes in every hex digit after it:
// "\x1b" written directly before an a would become one longer escape. "\x80" and "a" are split for
// the same reason.
const std::string Esc = "\x1b";

// A key code holds the scan code in its high byte and the character in the low one: a is 0x1E61,
// scan code 0x1E and character 0x61. Typed characters outside ASCII have a high byte of 0, as in
// 0x0082. In the xterm forms of cursor and function keys, the number after the semicolon is 1 plus
// the modifier bits, 1 for Shift, 2 for Alt and 4 for Ctrl: ESC [1;6D has 6 - 1 = 5, Shift and
// Ctrl, hence kbCtrlLeft with both flags.
TEST(InputDecoder, TranslatesTheTableOfCases) {
    // Mouse numbers by example. ESC [<0;10;5M is left pressed at column 10, row 5, reported from 0
    // as (9,4). Adding 32 to the button code means motion, so 32 is a left drag and 35, 32 + 3, is
    // motion with nothing held. In the byte form " *%" is 32, 42, 37: less 32 that is button 0,
    // column 10, row 5, the same point. A release there is "#", 35 - 32 = 3, which names no
    // button, so the decoder has to remember what is held; with nothing held it yields no event.
    const Case cases[] = {
        // Printable characters carry US-layout scan codes.
        {"letter", "a", {K(0x1E61)}},
        {"capital", "A", {K(0x1E41)}},
        {"digit", "1", {K(0x0231)}},
        {"space", " ", {K(kbSpace)}},
        {"tilde", "~", {K(0x297E)}},
        {"several", "qw", {K(0x1071), K(0x1177)}},
        // Control keys.
        {"enter CR", "\r", {K(kbEnter)}},
        {"enter LF", "\n", {K(kbEnter)}},
        {"tab", "\t", {K(kbTab)}},
        {"backspace DEL", "\x7f", {K(kbBack)}},
        {"backspace BS", "\b", {K(kbBack)}},
        {"esc alone", Esc, {K(kbEsc)}},
        {"esc twice", Esc + Esc, {K(kbEsc), K(kbEsc)}},
        {"ctrl-A", "\x01", {K(0x1E01, kbCtrlShift)}},
        {"ctrl-X", "\x18", {K(0x2D18, kbCtrlShift)}},
        {"shift-tab", Esc + "[Z", {K(kbShiftTab, kbShift)}},
        // Cursor keys: normal (CSI) and application (SS3) mode, as xterm, tmux and screen send.
        {"up CSI", Esc + "[A", {K(kbUp)}},
        {"down CSI", Esc + "[B", {K(kbDown)}},
        {"right CSI", Esc + "[C", {K(kbRight)}},
        {"left CSI", Esc + "[D", {K(kbLeft)}},
        {"up SS3", Esc + "OA", {K(kbUp)}},
        {"down SS3", Esc + "OB", {K(kbDown)}},
        {"right SS3", Esc + "OC", {K(kbRight)}},
        {"left SS3", Esc + "OD", {K(kbLeft)}},
        {"home CSI H", Esc + "[H", {K(kbHome)}},
        {"end CSI F", Esc + "[F", {K(kbEnd)}},
        {"home SS3", Esc + "OH", {K(kbHome)}},
        {"end SS3", Esc + "OF", {K(kbEnd)}},
        {"home tmux/linux", Esc + "[1~", {K(kbHome)}},
        {"end tmux/linux", Esc + "[4~", {K(kbEnd)}},
        {"home rxvt", Esc + "[7~", {K(kbHome)}},
        {"end rxvt", Esc + "[8~", {K(kbEnd)}},
        {"ins", Esc + "[2~", {K(kbIns)}},
        {"del", Esc + "[3~", {K(kbDel)}},
        {"pgup", Esc + "[5~", {K(kbPgUp)}},
        {"pgdn", Esc + "[6~", {K(kbPgDn)}},
        {"keypad enter", Esc + "OM", {K(kbEnter)}},
        // Modified cursor keys.
        {"ctrl-left", Esc + "[1;5D", {K(kbCtrlLeft, kbCtrlShift)}},
        {"ctrl-right", Esc + "[1;5C", {K(kbCtrlRight, kbCtrlShift)}},
        {"ctrl-left rxvt", Esc + "Od", {K(kbCtrlLeft, kbCtrlShift)}},
        {"ctrl-right old SS3", Esc + "O5C", {K(kbCtrlRight, kbCtrlShift)}},
        {"ctrl-pgup", Esc + "[5;5~", {K(kbCtrlPgUp, kbCtrlShift)}},
        {"ctrl-pgdn", Esc + "[6;5~", {K(kbCtrlPgDn, kbCtrlShift)}},
        {"ctrl-pgup rxvt", Esc + "[5^", {K(kbCtrlPgUp, kbCtrlShift)}},
        {"ctrl-home", Esc + "[1;5H", {K(kbCtrlHome, kbCtrlShift)}},
        {"shift-up", Esc + "[1;2A", {K(kbUp, kbShift)}},
        {"shift-down", Esc + "[1;2B", {K(kbDown, kbShift)}},
        {"shift-right", Esc + "[1;2C", {K(kbRight, kbShift)}},
        {"shift-left", Esc + "[1;2D", {K(kbLeft, kbShift)}},
        {"shift-home", Esc + "[1;2H", {K(kbHome, kbShift)}},
        {"shift-end", Esc + "[1;2F", {K(kbEnd, kbShift)}},
        {"shift-up rxvt", Esc + "[a", {K(kbUp, kbShift)}},
        {"shift-del rxvt", Esc + "[3$", {K(kbDel, kbShift)}},
        {"ctrl-shift-left", Esc + "[1;6D", {K(kbCtrlLeft, kbShift | kbCtrlShift)}},
        {"alt-up", Esc + "[1;3A", {K(0x9800, kbAltShift)}},
        {"alt-up ESC-prefixed", Esc + Esc + "[A", {K(0x9800, kbAltShift)}},
        // Function keys.
        {"F1 SS3", Esc + "OP", {K(kbF1)}},
        {"F2 SS3", Esc + "OQ", {K(kbF2)}},
        {"F3 SS3", Esc + "OR", {K(kbF3)}},
        {"F4 SS3", Esc + "OS", {K(kbF4)}},
        {"F1 rxvt", Esc + "[11~", {K(kbF1)}},
        {"F4 rxvt", Esc + "[14~", {K(kbF4)}},
        {"F1 linux", Esc + "[[A", {K(kbF1)}},
        {"F5 linux", Esc + "[[E", {K(kbF5)}},
        {"F5", Esc + "[15~", {K(kbF5)}},
        {"F6", Esc + "[17~", {K(kbF6)}},
        {"F7", Esc + "[18~", {K(kbF7)}},
        {"F8", Esc + "[19~", {K(kbF8)}},
        {"F9", Esc + "[20~", {K(kbF9)}},
        {"F10", Esc + "[21~", {K(kbF10)}},
        {"ctrl-F5", Esc + "[15;5~", {K(kbCtrlF5, kbCtrlShift)}},
        {"ctrl-F5 rxvt", Esc + "[15^", {K(kbCtrlF5, kbCtrlShift)}},
        {"alt-F3 xterm", Esc + "[1;3R", {K(kbAltF3, kbAltShift)}},
        {"alt-F3 ESC-prefixed", Esc + Esc + "OR", {K(kbAltF3, kbAltShift)}},
        {"alt-F10", Esc + "[21;3~", {K(kbAltF10, kbAltShift)}},
        {"alt-F10 ESC-prefixed", Esc + Esc + "[21~", {K(kbAltF10, kbAltShift)}},
        {"shift-F1", Esc + "[1;2P", {K(0x5400, kbShift)}},
        {"shift-F1 old SS3", Esc + "O2P", {K(0x5400, kbShift)}},
        // Alt with letters and digits (ESC prefix).
        {"alt-x", Esc + "x", {K(kbAltX, kbAltShift)}},
        {"alt-X", Esc + "X", {K(kbAltX, kbAltShift)}},
        {"alt-r", Esc + "r", {K(kbAltR, kbAltShift)}},
        {"alt-o timed out", Esc + "O", {K(kbAltO, kbAltShift)}},
        {"alt-o then space", Esc + "O ", {K(kbAltO, kbAltShift), K(kbSpace)}},
        {"alt-[ timed out", Esc + "[", {K(0x1A5B, kbAltShift)}},
        {"alt-0", Esc + "0", {K(kbAlt0, kbAltShift)}},
        {"alt-1", Esc + "1", {K(kbAlt1, kbAltShift)}},
        {"alt-9", Esc + "9", {K(kbAlt9, kbAltShift)}},
        {"alt-minus", Esc + "-", {K(0x8200, kbAltShift)}},
        {"alt-space", Esc + " ", {K(kbAltSpace, kbAltShift)}},
        {"alt-backspace", Esc + "\x7f", {K(0x0E00, kbAltShift)}},
        {"esc then ctrl-A", Esc + "\x01", {K(kbEsc), K(0x1E01, kbCtrlShift)}},
        // CSI u and modifyOtherKeys forms.
        {"csi-u alt-x", Esc + "[120;3u", {K(kbAltX, kbAltShift)}},
        {"csi-u ctrl-a", Esc + "[97;5u", {K(0x1E01, kbCtrlShift)}},
        {"modifyOtherKeys alt-1", Esc + "[27;3;49~", {K(kbAlt1, kbAltShift)}},
        // UTF-8 typed characters become PC characters.
        {"e acute", "\xc3\xa9", {K(0x0082)}},
        {"n tilde (its last byte is never 8-bit meta)", "\xc3\xb1", {K(0x00A4)}},
        {"identical-to", "\xe2\x89\xa1", {K(0x00F0)}},
        {"light shade", "\xe2\x96\x91", {K(0x00B0)}},
        {"alt-e-acute", Esc + "\xc3\xa9", {K(0x0082, kbAltShift)}},
        {"smiley is a glyph of a control byte", "\xe2\x98\xba", {NoPc()}},
        {"euro sign has no PC char", "\xe2\x82\xac", {NoPc()}},
        {"euro signs one by one", "\xe2\x82\xac\xe2\x82\xac", {NoPc(), NoPc()}},
        {"a C1 control is no character", "\xc2\x85", {}},
        {"last code point", "\xf4\x8f\xbf\xbf", {NoPc()}},
        {"stray continuation",
         "\x80"
         "a",
         {K(0x1E61)}},
        {"bad lead byte",
         "\xff"
         "a",
         {K(0x1E61)}},
        {"overlong slash", "\xc0\xaf", {}},
        {"overlong three-byte", "\xe0\x80\xaf", {}},
        {"surrogate", "\xed\xa0\x80", {}},
        {"cut UTF-8 then key",
         "\xc3"
         "a",
         {K(0x1E61)}},
        {"cut UTF-8 at the end", "\xe2\x89", {}},
        // Mouse, SGR form (1006): Where is 0-based; Buttons are those now held.
        {"sgr left press/release",
         Esc + "[<0;10;5M" + Esc + "[<0;10;5m",
         {Down(9, 4, mbLeftButton), Up(9, 4, 0)}},
        {"sgr right press", Esc + "[<2;1;1M", {Down(0, 0, mbRightButton)}},
        {"sgr both buttons",
         Esc + "[<0;3;3M" + Esc + "[<2;3;3M" + Esc + "[<2;3;3m",
         {Down(2, 2, mbLeftButton), Down(2, 2, mbLeftButton | mbRightButton),
          Up(2, 2, mbLeftButton)}},
        {"sgr drag",
         Esc + "[<0;5;5M" + Esc + "[<32;6;5M" + Esc + "[<32;7;6M",
         {Down(4, 4, mbLeftButton), Move(5, 4, mbLeftButton), Move(6, 5, mbLeftButton)}},
        {"sgr motion no button", Esc + "[<35;11;5M", {Move(10, 4, 0)}},
        {"sgr wheel up", Esc + "[<64;3;4M", {Wheel(2, 3, -1)}},
        {"sgr wheel down", Esc + "[<65;3;4M", {Wheel(2, 3, 1)}},
        {"sgr wheel sideways", Esc + "[<66;3;4M", {}},
        {"sgr middle press", Esc + "[<1;3;4M", {}},
        {"sgr shift-click", Esc + "[<4;3;4M", {Down(2, 3, mbLeftButton)}},
        {"sgr large position", Esc + "[<0;300;120M", {Down(299, 119, mbLeftButton)}},
        {"sgr zero position", Esc + "[<0;0;0M", {Down(0, 0, mbLeftButton)}},
        // Mouse, the older byte form (1000/1002): button, column and row each + 32.
        {"x10 press/release",
         Esc + "[M" + " *%" + Esc + "[M" + "#*%",
         {Down(9, 4, mbLeftButton), Up(9, 4, 0)}},
        {"x10 right press", Esc + "[M" + "\"!!", {Down(0, 0, mbRightButton)}},
        {"x10 drag", Esc + "[M" + " !!" + Esc + "[M" + "@\"!", {Down(0, 0, 1), Move(1, 0, 1)}},
        {"x10 wheel", Esc + "[M" + "`!!" + Esc + "[M" + "a!!", {Wheel(0, 0, -1), Wheel(0, 0, 1)}},
        {"x10 far column", Esc + "[M" + " \xff!", {Down(222, 0, mbLeftButton)}},
        {"x10 release without press", Esc + "[M" + "#!!", {}},
        {"x10 cut short", Esc + "[M" + " !", {}},
        // Sequences that name no key are dropped whole; what follows still decodes.
        {"device attributes reply", Esc + "[?1;2c" + "a", {K(0x1E61)}},
        {"focus in", Esc + "[I", {}},
        {"unknown tilde key", Esc + "[99~" + "a", {K(0x1E61)}},
        {"unknown SS3", Esc + "OZ", {}},
        {"sequence broken by ESC", Esc + "[1;5" + Esc + "[A", {K(kbUp)}},
        {"cut CSI at the end", Esc + "[1;5", {}},
        {"overlong CSI", Esc + "[" + std::string(100, '1') + "A" + "b", {K(0x3062)}},
        {"overlong SGR mouse", Esc + "[<" + std::string(100, '0') + "M" + "b", {K(0x3062)}},
        {"SGR with too many fields", Esc + "[<0;1;2;3M" + "b", {K(0x3062)}},
    };
    // Bad input is checked in two ways: some cases expect no event at all, others append a plain
    // key that must still decode, like the b after a hundred digits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new decoder for each case, because held buttons and unfinished bytes carry over from
        // one feed to the next.
        TInputDecoder decoder;
        EXPECT_EQ(DecodeAll(decoder, c.Bytes), Describe(c.Events));
        // Unfinished input must be gone after the delay even when it made no event, as with ESC
        // [1;5 cut at the end; bytes left behind would run into the next key.
        EXPECT_EQ(decoder.Pending(), 0u);
    }
}

// Without UTF-8 a high byte is first tried as a key with bit 7 added: 0xF8 less 0x80 is 0x78, x,
// so it is Alt-x. If no letter or digit is left it is a Latin-1 character: 0xE0 leaves 0x60, a
// backquote, so it stays a grave, PC code 0x85.
TEST(InputDecoder, HighBytesWithoutUtf8AreLatinOneOr8BitMeta) {
    struct LatinCase {
        const char* Name;
        std::string Bytes;
        std::vector<TExpect> Events;
    };
    const LatinCase cases[] = {
        {"a grave", "\xe0", {K(0x0085)}},
        {"pound", "\xa3", {K(0x009C)}},
        {"no PC char", "\xa4", {NoPc()}},
        {"alt-a-grave", Esc + "\xe0", {K(0x0085, kbAltShift)}},
        {"meta x", "\xf8", {K(kbAltX, kbAltShift)}},
        {"meta B", "\xc2", {K(kbAltB, kbAltShift)}},
        {"meta 1", "\xb1", {K(kbAlt1, kbAltShift)}},
        {"meta x among keys", "a\xf8" + Esc + "[A", {K(0x1E61), K(kbAltX, kbAltShift), K(kbUp)}},
    };
    for (const LatinCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TInputDecoder decoder(false);
        EXPECT_EQ(DecodeAll(decoder, c.Bytes), Describe(c.Events));
    }
}

// In UTF-8 the characters a terminal's 8-bit meta makes of Alt with a letter or digit carry
// both readings: the typed character (its PC code, 0 when it has none) and the Alt key.
TEST(InputDecoder, Utf8CharactersOf8BitMetaCarryTheAltKeyToo) {
    struct MetaCase {
        const char* Name;
        std::string Bytes;
        uint16_t KeyCode;     // the character
        uint16_t MetaKeyCode; // the Alt key it is from an 8-bit-meta terminal
    };
    // C3 A1 is U+00E1; less 0x80 it is 0x61, a, so the event offers Alt-a next to PC code 0xA0.
    // U+00C1 leaves 0x41, A: the same Alt key, but KeyCode 0 for want of a PC code. U+00A3 leaves
    // 0x23, neither letter nor digit, so MetaKeyCode is 0.
    const MetaCase cases[] = {
        {"a acute, Alt-a", "\xc3\xa1", 0x00A0, kbAltA},
        {"A acute, Alt-A", "\xc3\x81", 0, kbAltA},
        {"e acute, Alt-i", "\xc3\xa9", 0x0082, kbAltI},
        {"E acute, Alt-I", "\xc3\x89", 0x0090, kbAltI},
        {"o slash, Alt-x", "\xc3\xb8", 0, kbAltX},
        {"O slash, Alt-X", "\xc3\x98", 0, kbAltX},
        {"u acute, Alt-z", "\xc3\xba", 0x00A3, kbAltZ},
        {"U acute, Alt-Z", "\xc3\x9a", 0, kbAltZ},
        {"degree, Alt-0", "\xc2\xb0", 0x00F8, kbAlt0},
        {"plus-minus, Alt-1", "\xc2\xb1", 0x00F1, kbAlt1},
        {"superscript two, Alt-2", "\xc2\xb2", 0x00FD, kbAlt2},
        {"superscript one, Alt-9", "\xc2\xb9", 0, kbAlt9},
        // Bit 7 with no letter or digit below it: the character alone.
        {"a grave is Alt-backquote", "\xc3\xa0", 0x0085, 0},
        {"n tilde, Alt-q", "\xc3\xb1", 0x00A4, kbAltQ},
        {"pound is Alt-hash", "\xc2\xa3", 0x009C, 0},
        {"y diaeresis is Alt-DEL", "\xc3\xbf", 0x0098, 0},
        {"beyond Latin-1", "\xe2\x89\xa1", 0x00F0, 0},
        // After ESC Alt is said already.
        {"ESC e acute", Esc + "\xc3\xa9", 0x0082, 0},
    };
    for (const MetaCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TInputDecoder decoder;
        decoder.Feed(reinterpret_cast<const uint8_t*>(c.Bytes.data()), c.Bytes.size(), 0);
        TEvent ev;
        // ASSERT ends the whole test here, since without an event the checks below would read an
        // unfilled ev.
        ASSERT_TRUE(decoder.Next(ev, 0));
        EXPECT_EQ(ev.What, evKeyDown);
        EXPECT_EQ(ev.KeyDown.KeyCode, c.KeyCode);
        EXPECT_EQ(ev.KeyDown.MetaKeyCode, c.MetaKeyCode);
        EXPECT_EQ(ev.KeyDown.NoPcChar, c.KeyCode == 0);
        // Both readings belong to one event: nothing more may follow, even a full second later.
        EXPECT_FALSE(decoder.Next(ev, 1000));
        EXPECT_EQ(decoder.Pending(), 0u);
    }
}

// ReadMetaKey settles which of the two readings counts, by whether the receiver takes text: 0x0082
// stays as it is in text and becomes kbAltI with kbAltShift elsewhere. A key whose MetaKeyCode is
// 0 has one reading and passes unchanged.
TEST(InputDecoder, ReadMetaKeyGivesTheCharacterToTextAndTheAltKeyElsewhere) {
    struct ReadCase {
        const char* Name;
        TKeyDownEvent Key;
        bool TakesText;
        uint16_t KeyCode, Shift;
    };
    const ReadCase cases[] = {
        {"e acute in text", {0x0082, 0, kbAltI}, true, 0x0082, 0},
        {"e acute elsewhere", {0x0082, 0, kbAltI}, false, kbAltI, kbAltShift},
        {"o slash in text has no PC code", {0, 0, kbAltX, true}, true, 0, 0},
        {"o slash elsewhere", {0, 0, kbAltX, true}, false, kbAltX, kbAltShift},
        {"a plain key stays", {0x1E61, 0, 0}, false, 0x1E61, 0},
        {"a plain key in text stays", {0x1E61, 0, 0}, true, 0x1E61, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TKeyDownEvent key = c.Key;
        ReadMetaKey(key, c.TakesText);
        EXPECT_EQ(key.KeyCode, c.KeyCode);
        EXPECT_EQ(key.Shift, c.Shift);
        EXPECT_EQ(key.MetaKeyCode, 0);
        // What is left of a character with no PC code is that, and only in text.
        EXPECT_EQ(key.NoPcChar, c.Key.NoPcChar && c.TakesText);
    }
}

// A sequence split over several reads, each part arriving at the given time.
struct TimedCase {
    const char* Name;
    std::vector<std::pair<uint64_t, std::string>> Parts;
    std::vector<TExpect> Events;
    int Delay = TInputDecoder::DefaultEscDelayMs;
};

// The gap between bytes decides, not the moment Next is called. In "esc then x later" nothing is
// asked between 0 and 140, yet once x arrives the ESC has outlived its delay and comes out as
// kbEsc before a plain x. With the delay at 300 a gap of 250 still makes an arrow; at 10 a gap of
// 40 already splits.
TEST(InputDecoder, JudgesEscByTheTimeBetweenBytes) {
    const TimedCase cases[] = {
        {"alt-x in two reads", {{0, Esc}, {10, "x"}}, {K(kbAltX, kbAltShift)}},
        {"esc then x later", {{0, Esc}, {140, "x"}}, {K(kbEsc), K(0x2D78)}},
        {"arrow over a slow link", {{0, Esc}, {40, "[A"}}, {K(kbUp)}},
        {"function key over a slower link", {{0, Esc}, {90, "[15~"}}, {K(kbF5)}},
        {"arrow with a long delay set", {{0, Esc}, {250, "[A"}}, {K(kbUp)}, 300},
        {"esc with a short delay set", {{0, Esc}, {40, "x"}}, {K(kbEsc), K(0x2D78)}, 10},
        {"arrow in two reads", {{0, Esc + "["}, {5, "A"}}, {K(kbUp)}},
        {"arrow in three reads", {{0, Esc}, {3, "[1;"}, {6, "5D"}}, {K(kbCtrlLeft, kbCtrlShift)}},
        {"alt-o then O later", {{0, Esc + "O"}, {160, "A"}}, {K(kbAltO, kbAltShift), K(0x1E41)}},
        {"mouse in two reads", {{0, Esc + "[<0;2"}, {2, ";3M"}}, {Down(1, 2, mbLeftButton)}},
        {"utf-8 in two reads", {{0, "\xe2\x89"}, {1, "\xa1"}}, {K(0x00F0)}},
    };
    for (const TimedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TInputDecoder decoder(true, c.Delay);
        std::vector<std::string> got;
        TEvent ev;
        for (const auto& [at, bytes] : c.Parts) {
            decoder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), at);
            // Draining at the arrival time must not settle an unfinished part: an ESC fed at 0 has
            // to stay pending for the x at 10.
            while (decoder.Next(ev, at))
                got.push_back(Describe(Observed(ev)));
        }
        const uint64_t last = c.Parts.back().first;
        while (decoder.Next(ev, last + static_cast<uint64_t>(c.Delay)))
            got.push_back(Describe(Observed(ev)));
        EXPECT_EQ(got, Describe(c.Events));
    }
}

// Only a plain run of digits counts: a sign, a unit or a leading space gives the default of 100. 0
// is a valid setting and stays 0, and values above 10000 are cut to 10000.
TEST(InputDecoder, EscDelayFollowsTheEnvironmentsMilliseconds) {
    struct DelayCase {
        const char* Value;
        int Delay;
    };
    // The longest value is ten times 2 to the power of 64. Digits added up in 64 bits without a
    // limit would wrap round to 0, not end at the 10000 expected.
    const DelayCase cases[] = {
        {nullptr, 100},   {"", 100},
        {"250", 250},     {"0", 0},
        {"25", 25},       {"-5", 100},
        {"12ms", 100},    {" 40", 100},
        {"99999", 10000}, {"184467440737095516160", 10000},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.Value ? c.Value : "unset");
        EXPECT_EQ(EscDelayFrom(c.Value), c.Delay);
    }
}

TEST(InputDecoder, EscArrivesAsSoonAsTheDelayIsOver) {
    TInputDecoder decoder;
    const uint8_t esc = 0x1B;
    decoder.Feed(&esc, 1, 100);
    TEvent ev;
    EXPECT_FALSE(decoder.Next(ev, 100));
    // WaitMs tells how long a caller may sleep before asking Next again. It counts from the
    // arrival of the byte, so 10 ms later it is 10 ms less.
    EXPECT_EQ(decoder.WaitMs(100), TInputDecoder::DefaultEscDelayMs);
    EXPECT_EQ(decoder.WaitMs(110), TInputDecoder::DefaultEscDelayMs - 10);
    // The limit is exact: one millisecond short gives nothing, the full delay is enough, so
    // sleeping for just WaitMs brings the key.
    EXPECT_FALSE(decoder.Next(ev, 100 + TInputDecoder::DefaultEscDelayMs - 1));
    ASSERT_TRUE(decoder.Next(ev, 100 + TInputDecoder::DefaultEscDelayMs));
    EXPECT_EQ(ev.What, evKeyDown);
    EXPECT_EQ(ev.KeyDown.KeyCode, kbEsc);
    EXPECT_EQ(decoder.WaitMs(200), -1);
}

TEST(InputDecoder, NothingToWaitForAfterCompleteInput) {
    TInputDecoder decoder;
    const std::string bytes = "ab";
    decoder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0);
    // -1 speaks only of timeouts: two keys are ready here and not yet taken. A caller must empty
    // Next before it waits on WaitMs, or finished keys would sit there.
    EXPECT_EQ(decoder.WaitMs(0), -1);
    TEvent ev;
    EXPECT_TRUE(decoder.Next(ev, 0));
    EXPECT_TRUE(decoder.Next(ev, 0));
    EXPECT_FALSE(decoder.Next(ev, 0));
    EXPECT_EQ(decoder.WaitMs(0), -1);
}

TEST(InputDecoder, ResetForgetsHeldButtonsAndPartialInput) {
    TInputDecoder decoder;
    const std::string bytes = Esc + "[<0;1;1M" + Esc + "[1;";
    decoder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0);
    TEvent ev;
    ASSERT_TRUE(decoder.Next(ev, 0));
    EXPECT_EQ(decoder.HeldButtons(), mbLeftButton);
    EXPECT_FALSE(decoder.Next(ev, 0));
    EXPECT_GT(decoder.Pending(), 0u);
    // Both kinds of state have to go: a button still held would show up in the Buttons of later
    // events, and old bytes would join onto the next input.
    decoder.Reset();
    EXPECT_EQ(decoder.HeldButtons(), 0);
    EXPECT_EQ(decoder.Pending(), 0u);
    EXPECT_EQ(decoder.WaitMs(0), -1);
}

} // namespace
