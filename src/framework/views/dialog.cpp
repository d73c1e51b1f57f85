/*
 * Turns Enter and Esc into posted events and ends a modal run on the four closing commands.
 * TWindow handles each event first, so the cases here see what it left. Esc posts cmCancel, which
 * comes back through HandleEvent and only then, in a modal dialog, reaches EndModal.
 */
#include "framework/views/dialog.h"

#include "framework/base/keys.h"

namespace fw {

TDialog::TDialog(const TRect& bounds, std::string title)
    : TWindow(bounds, std::move(title), wnNoNumber) {
    GrowMode = 0;
    Flags = wfMove | wfClose;
    Palette = wpGrayWindow;
    Options |= ofCentered;
}

const TPalette& TDialog::GetPalette() const {
    static const TPalette p("\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
                            "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F");
    return p;
}

void TDialog::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    switch (event.What) {
    case evKeyDown:
        if (event.KeyDown.KeyCode == kbEsc) {
            TEvent cancel;
            cancel.What = evCommand;
            cancel.Message.Command = cmCancel;
            PutEvent(cancel);
            ClearEvent(event);
        } else if (event.KeyDown.KeyCode == kbEnter) {
            TEvent press;
            press.What = evBroadcast;
            press.Message.Command = cmDefault;
            PutEvent(press);
            ClearEvent(event);
        }
        break;
    case evCommand:
        switch (event.Message.Command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            // When not modal, the command is left uncleared for whoever handles the event next.
            if (State & sfModal) {
                EndModal(event.Message.Command);
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

bool TDialog::Valid(uint16_t command) {
    // Cancelling skips the window's own check, so unfinished input cannot veto it.
    if (command == cmCancel) return true;
    return TWindow::Valid(command);
}

TView* ValidView(TView* view) {
    if (view == nullptr) return nullptr;
    // After a refusal the caller's own pointer dangles, so only the returned value may be used.
    if (!view->Valid(cmValid)) {
        delete view;
        return nullptr;
    }
    return view;
}

} // namespace fw
