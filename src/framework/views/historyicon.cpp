/*
 * Lets the user pick an earlier entry for a linked input line. The icon turns a click or a Down
 * key into ChooseFromHistory, which builds a THistoryWindow on the program's history and runs it
 * through the owner's ExecView. The window's THistoryViewer reads its strings straight from that
 * history, and the window ends the run with cmOK or cmCancel. On cmOK the focused string replaces
 * the text of the line.
 */
#include "framework/views/historyicon.h"

#include <algorithm>
#include <memory>

#include "framework/base/keys.h"
#include "framework/views/drawbuffer.h"
#include "framework/views/history.h"
#include "framework/views/inputline.h"
#include "framework/views/program.h"
#include "framework/views/scrollbar.h"

namespace fw {

// ---- icon

THistoryIcon::THistoryIcon(const TRect& bounds, TInputLine* link, uint8_t historyId)
    : TView(bounds), Link(link), HistoryId(historyId) {
    // It watches the keys of its input line after the line has seen them.
    Options |= ofPostProcess;
}

const TPalette& THistoryIcon::GetPalette() const {
    static const TPalette p("\x16\x17");
    return p;
}

void THistoryIcon::Draw() {
    TDrawBuffer b;
    b.MoveCStr(0, "\xDE~\x19~\xDD", GetColor(0x0102));
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void THistoryIcon::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (Link == nullptr) return;
    // Post-processing also offers the icon keys meant for other views, so Down counts only while
    // its own line has the focus.
    const bool down =
        event.What == evKeyDown && event.KeyDown.KeyCode == kbDown && Link->GetState(sfFocused);
    if (event.What != evMouseDown && !down) return;
    if (!Link->GetState(sfFocused)) Link->Select();
    ChooseFromHistory();
    ClearEvent(event);
}

bool THistoryIcon::ChooseFromHistory() {
    TProgram* app = Program();
    if (app == nullptr || Owner == nullptr || Link == nullptr) return false;
    // Under the input line, as wide as it and the icon, within the owner.
    TRect r = Link->GetBounds();
    // A line at columns 10 to 30 on row 5, with an icon ending at 33, gives columns 9 to 34 and
    // rows 4 to 13 before clipping to the owner.
    r.A.X -= 1;
    r.B.X = std::max(r.B.X, GetBounds().B.X) + 1;
    r.A.Y -= 1;
    r.B.Y += 7;
    r.Intersect(Owner->GetExtent());
    if (r.B.X - r.A.X < 6 || r.B.Y - r.A.Y < 3) return false;
    std::string chosen;
    uint16_t command;
    {
        auto window = std::make_unique<THistoryWindow>(r, app->History, HistoryId);
        command = Owner->ExecView(window.get());
        // The selection must be read while the window still exists; the block then destroys the
        // window before the input line is changed.
        chosen = window->Selection();
    }
    if (command != cmOK) return false;
    Link->SetText(chosen);
    Link->DrawView();
    return true;
}

// ---- the list

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* vScrollBar, const THistory& history,
                               uint8_t historyId)
    : TListViewer(bounds, 1, nullptr, vScrollBar), History(history), HistoryId(historyId) {
    // The count is taken once, here, so strings added to the history later don't extend the range.
    SetRange(History.HistoryCount(HistoryId));
    if (Range > 0) FocusItem(0);
}

std::string THistoryViewer::GetText(int item, int) {
    return History.HistoryStr(HistoryId, item);
}

// ---- the window

THistoryWindow::THistoryWindow(const TRect& bounds, const THistory& history, uint8_t historyId)
    : TWindow(bounds, "", wnNoNumber) {
    Flags = wfClose;
    Palette = wpCyanWindow;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    TScrollBar* bar = StandardScrollBar(sbVertical | sbHandleKeyboard);
    Viewer = new THistoryViewer(r, bar, history, historyId);
    Insert(Viewer);
    Viewer->Select();
}

void THistoryWindow::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    // Outside a modal run there is nothing to end, so the window acts as a plain TWindow.
    if ((State & sfModal) == 0) return;
    uint16_t end = 0;
    if (event.What == evKeyDown && event.KeyDown.KeyCode == kbEnter) end = cmOK;
    if (event.What == evKeyDown && event.KeyDown.KeyCode == kbEsc) end = cmCancel;
    // The sender is compared so that another list's broadcast can't end this run.
    if (event.What == evBroadcast && event.Message.Command == cmListItemSelected &&
        event.Message.InfoPtr == Viewer)
        end = cmOK;
    if (event.What == evCommand && event.Message.Command == cmCancel) end = cmCancel;
    // A press outside the list ends it too.
    if (event.What == evMouseDown && !MouseInView(event.Mouse.Where)) end = cmCancel;
    if (end == 0) return;
    // Accepting an empty list would return an empty string and wipe the input line, so it counts
    // as a cancel.
    if (end == cmOK && Viewer->Range == 0) end = cmCancel;
    EndModal(end);
    ClearEvent(event);
}

std::string THistoryWindow::Selection() {
    return Viewer->Range > 0 ? Viewer->GetText(Viewer->Focused, 255) : std::string();
}

} // namespace fw
