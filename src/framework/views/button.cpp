/*
 * Draws a button with a shadow and turns clicks, keys and the cmDefault broadcast into a call of
 * Press, which sends Command. Two fields carry the changing look: Down while the mouse is tracked,
 * and AmDefault, which also decides who answers cmDefault. AmDefault moves by broadcast through
 * the owner: a button gaining the focus sends cmGrabDefault, the bfDefault button gives the role
 * up, and cmReleaseDefault hands it back.
 */
#include "framework/views/button.h"

#include "framework/base/keys.h"
#include "framework/views/group.h"
#include "framework/views/hotkey.h"

namespace fw {

namespace {
constexpr uint8_t ShadowTop = 0xDC, ShadowSide = 0xDB, ShadowBottom = 0xDF;
} // namespace

TButton::TButton(const TRect& bounds, std::string title, uint16_t command, uint8_t flags)
    : TView(bounds), Title(std::move(title)), Command(command), Flags(flags),
      AmDefault((flags & bfDefault) != 0) {
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    // The default role and the enabled state both follow broadcasts, so the mask must let them in.
    EventMask |= evBroadcast;
    if (!CommandEnabled(command)) State |= sfDisabled;
}

const TPalette& TButton::GetPalette() const {
    // Entries count from 1. In DrawState the low byte of a GetColor pair picks the face and the
    // high byte the hot letter; 0x0703 takes entries 3 and 7. Entry 8 is the shadow.
    static const TPalette p("\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F");
    return p;
}

void TButton::Draw() {
    DrawState(Down);
}

void TButton::DrawState(bool down) {
    uint16_t cButton;
    if (State & sfDisabled)
        cButton = GetColor(0x0404);
    else if ((State & sfActive) && (State & sfSelected))
        cButton = GetColor(0x0703);
    else if ((State & sfActive) && AmDefault)
        cButton = GetColor(0x0602);
    else
        cButton = GetColor(0x0501);
    const uint8_t cShadow = MapColor(8);
    const auto face = static_cast<uint8_t>(cButton & 0xFF);
    const int s = Size.X - 1;
    const int titleRow = Size.Y / 2 - 1;
    TDrawBuffer b;
    for (int y = 0; y <= Size.Y - 2; ++y) {
        b.MoveChar(0, ' ', face, Size.X);
        b.PutAttribute(0, cShadow);
        int i;
        // When pressed, the face moves one column right over its side shadow, leaving two
        // shadow-coloured columns on the left.
        if (down) {
            b.PutAttribute(1, cShadow);
            i = 2;
        } else {
            b.PutAttribute(s, cShadow);
            b.PutChar(s, y == 0 ? ShadowTop : ShadowSide);
            i = 1;
        }
        if (y == titleRow && !Title.empty()) {
            // At least one cell of face before the title.
            const int l = (Flags & bfLeftJust) ? 1 : std::max(1, (s - CStrLen(Title) - 1) / 2);
            // With Size.X 10 and a title 2 cells wide, s is 9 and l is (9 - 2 - 1) / 2 = 3, so the
            // title starts at column 4, or at 5 when down.
            b.MoveCStr(i + l, Title, cButton);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
    b.MoveChar(0, ' ', cShadow, 2);
    b.MoveChar(2, down ? ' ' : ShadowBottom, cShadow, s - 1);
    WriteLine(0, Size.Y - 1, Size.X, 1, b);
}

void TButton::MakeDefault(bool enable) {
    // The bfDefault button takes and loses the role in HandleEvent, on the broadcasts of other
    // buttons.
    if (Flags & bfDefault) return;
    Message(Owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    AmDefault = enable;
    DrawView();
}

void TButton::SetState(uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state & (sfSelected | sfActive)) {
        if (!enable && (state & sfSelected) && (Flags & bfDefault) == 0 && AmDefault)
            MakeDefault(false);
        DrawView();
    }
    if (state & sfFocused) MakeDefault(enable);
}

void TButton::Press() {
    // Goes out before the command, so that listeners can record their input first.
    Message(Owner, evBroadcast, cmRecordHistory, nullptr);
    if (Flags & bfBroadcast) {
        Message(Owner, evBroadcast, Command, this);
    } else {
        TEvent e;
        e.What = evCommand;
        e.Message.Command = Command;
        e.Message.InfoPtr = this;
        PutEvent(e);
    }
}

void TButton::HandleEvent(TEvent& event) {
    // The face (without shadow) takes clicks.
    TRect clickRect = GetExtent();
    clickRect.B.X--;
    clickRect.B.Y--;
    if (event.What == evMouseDown && !clickRect.Contains(MakeLocal(event.Mouse.Where)))
        return; // on the shadow: not ours
    // Without the flag the base handler is skipped, so a click presses the button but leaves the
    // focus where it was.
    if (Flags & bfGrabFocus) TView::HandleEvent(event);

    switch (event.What) {
    case evMouseDown: {
        if ((State & sfDisabled) == 0) {
            bool inside = false;
            do {
                inside = clickRect.Contains(MakeLocal(event.Mouse.Where));
                if (Down != inside) {
                    Down = inside;
                    DrawView();
                }
            } while (MouseEvent(event, evMouseMove));
            // The release point decides.
            inside = clickRect.Contains(MakeLocal(event.Mouse.Where));
            // Drawn released before Press runs, so the button does not look held down while its
            // command is sent.
            if (Down) {
                Down = false;
                DrawView();
            }
            if (inside) Press();
        }
        // A disabled button uses up the click as well, without pressing.
        ClearEvent(event);
        break;
    }
    case evKeyDown: {
        const uint8_t c = HotKey(Title);
        const uint16_t key = event.KeyDown.KeyCode;
        const bool alt = c != 0 && key == GetAltCode(c);
        // The plain letter counts only in the post-process phase, after the focused view has left
        // it unused; otherwise typing text could press buttons.
        const bool plain = Owner != nullptr && Owner->Phase == phPostProcess &&
                           IsHotChar(c, event.KeyDown.CharCode());
        const bool space = (State & sfFocused) && event.KeyDown.CharCode() == ' ';
        if ((State & sfDisabled) == 0 && (alt || plain || space)) {
            Press();
            ClearEvent(event);
        }
        break;
    }
    case evBroadcast:
        switch (event.Message.Command) {
        case cmDefault:
            if (AmDefault && (State & sfDisabled) == 0) {
                Press();
                ClearEvent(event);
            }
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            // Other buttons ignore these two, including the sender, which sets its own AmDefault
            // in MakeDefault.
            if (Flags & bfDefault) {
                AmDefault = event.Message.Command == cmReleaseDefault;
                DrawView();
            }
            break;
        case cmCommandSetChanged: {
            const bool disabled = !CommandEnabled(Command);
            if (disabled != ((State & sfDisabled) != 0)) SetState(sfDisabled, disabled);
            break;
        }
        default:
            break;
        }
        break;
    default:
        break;
    }
}

} // namespace fw
