/*
 * Draws a caption and hands the focus on to the linked view. Clicks and hot keys go through
 * FocusLink, while focus broadcasts update Light, which picks the colors in Draw.
 */
#include "framework/views/label.h"

#include "framework/base/keys.h"
#include "framework/views/group.h"
#include "framework/views/hotkey.h"

namespace fw {

TLabel::TLabel(const TRect& bounds, std::string text, TView* link)
    : TStaticText(bounds, std::move(text)), Link(link) {
    // Pre-processing shows it Alt keys before the focused view gets them; post-processing shows it
    // the plain letters that view left unused.
    Options |= ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
}

const TPalette& TLabel::GetPalette() const {
    static const TPalette p("\x07\x08\x09\x09");
    return p;
}

void TLabel::Draw() {
    const uint16_t color = Light ? GetColor(0x0402) : GetColor(0x0301);
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(color & 0xFF), Size.X);
    if (!Text.empty()) b.MoveCStr(1, Text, color);
    WriteLine(0, 0, Size.X, 1, b);
}

void TLabel::FocusLink(TEvent& event) {
    // A link that is disabled or not selectable keeps its state, but the event is consumed all the
    // same.
    if (Link != nullptr && (Link->Options & ofSelectable) && (Link->State & sfDisabled) == 0)
        Link->Focus();
    ClearEvent(event);
}

void TLabel::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.What == evMouseDown) {
        FocusLink(event);
    } else if (event.What == evKeyDown) {
        const uint8_t c = HotKey(Text);
        if (c == 0) return;
        const bool alt = event.KeyDown.KeyCode == GetAltCode(c);
        // Without the phase test, typing the letter into a focused input line would move the focus
        // away.
        const bool plain = Owner != nullptr && Owner->Phase == phPostProcess &&
                           IsHotChar(c, event.KeyDown.CharCode());
        if (alt || plain) FocusLink(event);
    } else if (event.What == evBroadcast && Link != nullptr &&
               (event.Message.Command == cmReceivedFocus ||
                event.Message.Command == cmReleasedFocus)) {
        // The link's own state is read, whichever view sent the broadcast, and the label redraws
        // only when that state has changed.
        const bool light = (Link->State & sfFocused) != 0;
        if (light != Light) {
            Light = light;
            DrawView();
        }
    }
}

} // namespace fw
