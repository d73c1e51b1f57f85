/*
 * Lets the user set the double-click interval and the reversed mouse buttons. The two settings
 * travel differently: the scroll bar writes the interval into the event queue while the dialog is
 * open, so that the line of text can be tried with it, whereas the check box is carried in and out
 * by RunMouseOptions. Cancelling therefore has to undo the first and merely skips storing the
 * second.
 */
#include "reader/app/mouseoptions.h"

#include <memory>

#include "framework/views/button.h"
#include "framework/views/checkboxes.h"
#include "framework/views/desktop.h"
#include "framework/views/eventqueue.h"
#include "framework/views/label.h"
#include "framework/views/program.h"
#include "framework/views/scrollbar.h"

namespace reader {
using namespace fw;

TDoubleClickText::TDoubleClickText(const TRect& bounds, std::string text)
    : TStaticText(bounds, std::move(text)) {}

const TPalette& TDoubleClickText::GetPalette() const {
    static const TPalette p("\x07\x08");
    return p;
}

void TDoubleClickText::Draw() {
    const uint8_t color = MapColor(Lit ? 2 : 1);
    TDrawBuffer b;
    // The whole width is filled first, so the colour also covers the cells after the text.
    b.MoveChar(0, ' ', color, Size.X);
    b.MoveStr(0, Text, color);
    WriteLine(0, 0, Size.X, 1, b);
}

void TDoubleClickText::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.What != evMouseDown) return;
    if (event.Mouse.DoubleClick) {
        Lit = !Lit;
        DrawView();
    }
    // A single press is consumed as well, though it changes nothing.
    ClearEvent(event);
}

// OldDelay is read in the initialiser list, before the bar exists and can change the interval.
TMouseOptionsDialog::TMouseOptionsDialog(TEventQueue& events)
    : TDialog(TRect(0, 0, 34, 12), "Mouse options"), Events(events), IntervalBar(nullptr),
      OldDelay(events.DoubleDelay) {
    IntervalBar = new TScrollBar(TRect(3, 4, 30, 5));
    IntervalBar->SetParams(1, 1, 20, 20, 1);
    IntervalBar->Options |= ofSelectable;
    // Set before insertion, so that a stored interval above 20 stays in force until the bar
    // is moved.
    IntervalBar->SetValue(Events.DoubleDelay);
    Insert(IntervalBar);
    Insert(new TLabel(TRect(2, 2, 21, 3), "~M~ouse double click", IntervalBar));
    Insert(new TDoubleClickText(TRect(3, 3, 30, 4), "Fast       Medium      Slow"));
    Insert(new TCheckBoxes(TRect(3, 6, 30, 7), {"~R~everse mouse buttons"}));
    Insert(new TButton(TRect(9, 9, 19, 11), "O~K~", cmOK, bfDefault));
    Insert(new TButton(TRect(21, 9, 31, 11), "Cancel", cmCancel, bfNormal));
    SelectNext(true);
}

void TMouseOptionsDialog::HandleEvent(TEvent& event) {
    // Noted before the base class runs, since that may clear the event and with it the command.
    const bool cancel = event.What == evCommand && event.Message.Command == cmCancel;
    TDialog::HandleEvent(event);
    // The pointer test leaves the broadcasts of other scroll bars alone.
    if (event.What == evBroadcast && event.Message.Command == cmScrollBarChanged &&
        event.Message.InfoPtr == IntervalBar) {
        Events.DoubleDelay = static_cast<uint16_t>(IntervalBar->Value);
        ClearEvent(event);
    }
    if (cancel && (State & sfModal)) Events.DoubleDelay = OldDelay;
}

void RunMouseOptions(TProgram& app) {
    if (app.DeskTop == nullptr) return;
    auto dialog = std::unique_ptr<TView>(ValidView(new TMouseOptionsDialog(app.Events())));
    if (dialog == nullptr) return;
    // Bit 0 is the one check box; the interval is not part of this data.
    uint16_t data = app.Events().MouseReverse ? 1 : 0;
    dialog->SetData(&data);
    // Each ending other than cmCancel stores the flag.
    if (app.DeskTop->ExecView(dialog.get()) != cmCancel) {
        dialog->GetData(&data);
        app.Events().MouseReverse = (data & 1) != 0;
    }
}

} // namespace reader
