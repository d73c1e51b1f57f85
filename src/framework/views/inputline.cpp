/*
 * Edits one line of bytes held in Data and draws the part that fits. CurPos, SelStart and SelEnd
 * are byte offsets into Data, and FirstPos is the offset drawn at column 1. Anchor is the fixed
 * end of a selection being extended, or -1 when there is none; AdjustSelectBlock derives the
 * selection from it and CurPos. Mouse and key events are acted on only while the view is selected,
 * and a handled key ends by clamping the cursor, scrolling it into view and redrawing.
 */
#include "framework/views/inputline.h"

#include <algorithm>
#include <cstring>

#include "framework/base/keys.h"

namespace fw {

namespace {
constexpr uint8_t LeftArrow = 0x11, RightArrow = 0x10;
constexpr uint8_t CtrlY = 0x19; // clears the line

bool IsMovementKey(uint16_t key) {
    switch (key) {
    case kbLeft:
    case kbRight:
    case kbHome:
    case kbEnd:
    case kbCtrlLeft:
    case kbCtrlRight:
        return true;
    default:
        return false;
    }
}
} // namespace

TInputLine::TInputLine(const TRect& bounds, int maxLen)
    : TView(bounds), MaxLen(std::max(0, maxLen)) {
    State |= sfCursorVis;
    Options |= ofSelectable | ofFirstClick;
}

const TPalette& TInputLine::GetPalette() const {
    static const TPalette p("\x13\x13\x14\x15");
    return p;
}

bool TInputLine::CanScroll(int delta) const {
    if (delta < 0) return FirstPos > 0;
    // The two edge columns hold no text, so a width of 10 shows 8 bytes: 9 bytes left from
    // FirstPos can scroll, 8 can't.
    if (delta > 0) return Len() - FirstPos + 2 > Size.X;
    return false;
}

void TInputLine::Draw() {
    const uint8_t color = MapColor((State & sfFocused) ? 2 : 1);
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    const int shown = std::max(0, Size.X - 2);
    if (FirstPos < Len())
        b.MoveStr(1,
                  std::string_view(Data).substr(static_cast<size_t>(FirstPos),
                                                static_cast<size_t>(shown)),
                  color);
    if (CanScroll(1)) b.MoveChar(Size.X - 1, RightArrow, MapColor(4), 1);
    if (State & sfSelected) {
        if (CanScroll(-1)) b.MoveChar(0, LeftArrow, MapColor(4), 1);
        // Clips the selection to the shown bytes. With FirstPos 5 and a selection of 3 to 9, l is
        // 0 and r is 4, which highlights columns 1 to 4.
        const int l = std::max(0, SelStart - FirstPos);
        const int r = std::min(shown, SelEnd - FirstPos);
        if (l < r) b.MoveChar(l + 1, 0, MapColor(3), r - l);
    }
    WriteLine(0, 0, Size.X, Size.Y, b);
    SetCursor(CurPos - FirstPos + 1, 0);
}

size_t TInputLine::DataSize() {
    return static_cast<size_t>(MaxLen) + 1;
}

void TInputLine::GetData(void* rec) {
    if (rec == nullptr) return;
    auto* p = static_cast<char*>(rec);
    // rec must have room for DataSize() bytes. Zeroing all of them leaves a terminator even after
    // a text of full length.
    std::memset(p, 0, DataSize());
    std::memcpy(p, Data.data(), std::min(Data.size(), static_cast<size_t>(MaxLen)));
}

void TInputLine::SetData(const void* rec) {
    if (rec == nullptr) return;
    const auto* p = static_cast<const char*>(rec);
    // The search stops after MaxLen bytes, so a record without a terminator is taken at full
    // length.
    const void* end = std::memchr(p, 0, static_cast<size_t>(MaxLen));
    const size_t n = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - p)
                                    : static_cast<size_t>(MaxLen);
    SetText(std::string(p, n));
}

void TInputLine::SetText(std::string text) {
    if (text.size() > static_cast<size_t>(MaxLen)) text.resize(static_cast<size_t>(MaxLen));
    Data = std::move(text);
    SelectAll(true);
}

void TInputLine::KeepCursorVisible() {
    CurPos = std::clamp(CurPos, 0, Len());
    if (FirstPos > CurPos) FirstPos = CurPos;
    // With Size.X 10 and CurPos 20, FirstPos becomes at least 12, which puts the cursor at column
    // 9, the last one.
    const int i = CurPos - Size.X + 2;
    if (FirstPos < i) FirstPos = i;
    FirstPos = std::max(0, FirstPos);
}

void TInputLine::SelectAll(bool enable) {
    SelStart = 0;
    CurPos = SelEnd = enable ? Len() : 0;
    FirstPos = std::max(0, CurPos - Size.X + 2);
    Anchor = -1;
    DrawView();
}

void TInputLine::SetState(uint16_t state, bool enable) {
    TView::SetState(state, enable);
    // Entering the line selects the whole text, so the first typed character replaces it; leaving
    // drops the selection and scrolls back to the start.
    if (state == sfSelected || (state == sfActive && (State & sfSelected))) SelectAll(enable);
}

int TInputLine::MouseDelta(const TEvent& event) const {
    const TPoint mouse = MakeLocal(event.Mouse.Where);
    if (mouse.X <= 0) return -1;
    if (mouse.X >= Size.X - 1) return 1;
    return 0;
}

int TInputLine::MousePos(const TEvent& event) const {
    TPoint mouse = MakeLocal(event.Mouse.Where);
    mouse.X = std::max(mouse.X, 1);
    // Inverse of the drawing offset: with FirstPos 5, a click at column 4 gives offset 8. Clicks
    // past the text give its end.
    return std::clamp(mouse.X + FirstPos - 1, 0, Len());
}

void TInputLine::AdjustSelectBlock() {
    if (Anchor < 0) {
        SelStart = SelEnd = 0;
    } else if (CurPos < Anchor) {
        SelStart = CurPos;
        SelEnd = Anchor;
    } else {
        SelStart = Anchor;
        SelEnd = CurPos;
    }
}

void TInputLine::DeleteSelect() {
    if (SelStart < SelEnd) {
        Data.erase(static_cast<size_t>(SelStart), static_cast<size_t>(SelEnd - SelStart));
        // The cursor may have been at the far end of the removed text, so it moves to where that
        // text began.
        CurPos = SelStart;
    }
    SelStart = SelEnd = 0;
    Anchor = -1;
}

int TInputLine::PrevWord(int pos) const {
    // Spaces go first, so a cursor at a word's start reaches the previous word: in "hello world",
    // 11 gives 6 and 6 gives 0.
    while (pos > 0 && Data[static_cast<size_t>(pos - 1)] == ' ')
        --pos;
    while (pos > 0 && Data[static_cast<size_t>(pos - 1)] != ' ')
        --pos;
    return pos;
}

int TInputLine::NextWord(int pos) const {
    while (pos < Len() && Data[static_cast<size_t>(pos)] != ' ')
        ++pos;
    while (pos < Len() && Data[static_cast<size_t>(pos)] == ' ')
        ++pos;
    return pos;
}

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if ((State & sfSelected) == 0) return;
    if (event.What == evMouseDown) {
        HandleMouseDown(event);
        return;
    }
    if (event.What != evKeyDown) return;
    HandleKeyDown(event);
}

void TInputLine::HandleMouseDown(TEvent& event) {
    const int delta = MouseDelta(event);
    if (delta != 0 && CanScroll(delta)) {
        do {
            // Checked again on each pass, because the scrolling itself can reach the end of the
            // text while the button is held.
            if (CanScroll(delta)) {
                FirstPos += delta;
                DrawView();
            }
        } while (MouseEvent(event, evMouseAuto));
    } else if (event.Mouse.DoubleClick) {
        SelectAll(true);
    } else {
        Anchor = MousePos(event);
        do {
            if (event.What == evMouseAuto) {
                const int d = MouseDelta(event);
                if (CanScroll(d)) FirstPos += d;
            }
            CurPos = MousePos(event);
            AdjustSelectBlock();
            DrawView();
        } while (MouseEvent(event, evMouseMove | evMouseAuto));
        CurPos = MousePos(event);
        AdjustSelectBlock();
        // The selection stays but the anchor goes, so a later Shift movement picks its anchor
        // afresh from the selection's ends.
        Anchor = -1;
        DrawView();
    }
    ClearEvent(event);
}

void TInputLine::HandleKeyDown(TEvent& event) {
    const uint16_t key = event.KeyDown.KeyCode;
    const uint8_t ch = event.KeyDown.CharCode();
    const bool extend = IsMovementKey(key) && (event.KeyDown.Shift & kbShift) != 0;
    if (extend) {
        // The first Shift movement anchors at the selection end opposite the cursor, so the
        // selection is adjusted and not restarted. With 2 to 6 selected and the cursor at 6, the
        // anchor is 2 and Shift-Left leaves 2 to 5.
        if (Anchor < 0)
            Anchor = HasSelection() && CurPos == SelStart ? SelEnd
                     : HasSelection() && CurPos == SelEnd ? SelStart
                                                          : CurPos;
    } else {
        Anchor = -1;
    }
    bool edited = false;
    switch (key) {
    case kbLeft:
        --CurPos;
        break;
    case kbRight:
        ++CurPos;
        break;
    case kbHome:
        CurPos = 0;
        break;
    case kbEnd:
        CurPos = Len();
        break;
    case kbCtrlLeft:
        CurPos = PrevWord(CurPos);
        break;
    case kbCtrlRight:
        CurPos = NextWord(CurPos);
        break;
    case kbBack:
        if (HasSelection()) {
            DeleteSelect();
        } else if (CurPos > 0) {
            Data.erase(static_cast<size_t>(CurPos - 1), 1);
            --CurPos;
            // Moving the view back along with the cursor keeps the cursor in the same column and
            // brings in text from the left.
            if (FirstPos > 0) --FirstPos;
        }
        edited = true;
        break;
    case kbDel:
        if (HasSelection())
            DeleteSelect();
        else if (CurPos < Len())
            Data.erase(static_cast<size_t>(CurPos), 1);
        edited = true;
        break;
    case kbIns:
        SetState(sfCursorIns, (State & sfCursorIns) == 0);
        break;
    default:
        if (ch == CtrlY) {
            Data.clear();
            CurPos = 0;
            edited = true;
        } else if (ch >= ' ' && ch != 0x7F) {
            // The selection and, in overwrite mode, the byte under the cursor are removed before
            // the length test, so a full line can still be typed over. Otherwise a full line
            // swallows the key without inserting.
            DeleteSelect();
            if ((State & sfCursorIns) && CurPos < Len()) Data.erase(static_cast<size_t>(CurPos), 1);
            if (Len() < MaxLen) {
                Data.insert(static_cast<size_t>(CurPos), 1, static_cast<char>(ch));
                ++CurPos;
            }
            edited = true;
        } else {
            return; // not ours (Tab, Enter, Esc, function keys)
        }
        break;
    }
    // The arrow cases step without checking: Left at 0 gives -1, which becomes 0 here.
    CurPos = std::clamp(CurPos, 0, Len());
    if (edited || !extend) {
        SelStart = SelEnd = 0;
        if (edited) Anchor = -1;
    }
    if (extend) AdjustSelectBlock();
    KeepCursorVisible();
    DrawView();
    ClearEvent(event);
}

} // namespace fw
