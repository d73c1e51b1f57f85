#include "framework/views/program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/desktop.h"
#include "framework/views/menubar.h"
#include "framework/views/menuview.h"
#include "framework/views/screen.h"
#include "framework/views/statusline.h"
#include "framework/views/window.h"

namespace fw {

namespace {
TRect ScreenRect(TBackend* backend) {
    const TPoint s = backend != nullptr ? backend->GetSize() : TPoint{80, 25};
    return TRect(0, 0, s.X, s.Y);
}

// The innermost modal view along the chain of current views.
TView* ModalView(TGroup* top) {
    TView* modal = top;
    TView* v = top;
    while (TGroup* g = v->AsGroup()) {
        v = g->Current;
        if (v == nullptr) break;
        if (v->State & sfModal) modal = v;
    }
    return modal;
}

// The view at the end of the chain of current views: the one that has the focus.
TView* FocusedView(TGroup* top) {
    TView* v = top;
    while (TGroup* g = v->AsGroup()) {
        if (g->Current == nullptr) break;
        v = g->Current;
    }
    return v;
}

bool AnyDragging(TGroup* top) {
    TView* v = top;
    while (v != nullptr) {
        if (v->State & sfDragging) return true;
        TGroup* g = v->AsGroup();
        v = g != nullptr ? g->Current : nullptr;
    }
    return false;
}
} // namespace

TProgInit TProgram::DefaultInit() {
    return TProgInit{&TProgram::InitStatusLine, &TProgram::InitMenuBar, &TProgram::InitDeskTop};
}

TStatusLine* TProgram::InitStatusLine(TRect r) {
    r.A.Y = r.B.Y - 1;
    return new TStatusLine(r, {{0,
                                0xFFFF,
                                {{"~Alt-X~ Exit", kbAltX, cmQuit},
                                 {"", kbF10, cmMenu},
                                 {"", kbAltF3, cmClose},
                                 {"", kbF5, cmZoom},
                                 {"", kbCtrlF5, cmResize}}}});
}

TMenuBar* TProgram::InitMenuBar(TRect r) {
    r.B.Y = r.A.Y + 1;
    return new TMenuBar(r, std::make_unique<TMenu>());
}

TDeskTop* TProgram::InitDeskTop(TRect r) {
    r.A.Y += 1;
    r.B.Y -= 1;
    return new TDeskTop(r);
}

TProgram::TProgram(TBackend* backend, const TProgInit& init)
    : TGroup(ScreenRect(backend)), Backend(backend), Queue(backend) {
    State = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    Options = 0;
    Screen.Resize(Size);
    // A terminal without colours is a monochrome screen: the program starts in its mode.
    if (Backend != nullptr && !Backend->HasColors()) {
        ScreenMode = smMono;
        AppPalette = apMonochrome;
    }
    ShadowSize.X = (ScreenMode & smFont8x8) ? 1 : 2;
    if (init.CreateStatusLine && (StatusLine = init.CreateStatusLine(GetExtent())) != nullptr)
        Insert(StatusLine);
    if (init.CreateMenuBar && (MenuBar = init.CreateMenuBar(GetExtent())) != nullptr)
        Insert(MenuBar);
    if (init.CreateDeskTop && (DeskTop = init.CreateDeskTop(GetExtent())) != nullptr)
        Insert(DeskTop);
    Screen.AskFull();
}

TProgram::~TProgram() {
    // The desktop goes first (with its windows), then the menu bar and the status line.
    if (DeskTop != nullptr) Destroy(DeskTop);
    if (MenuBar != nullptr) Destroy(MenuBar);
    if (StatusLine != nullptr) Destroy(StatusLine);
    DeskTop = nullptr;
    MenuBar = nullptr;
    StatusLine = nullptr;
}

const TPalette& TProgram::GetPalette() const {
    return StandardAppPalette(AppPalette);
}

void TProgram::PutEvent(const TEvent& event) {
    Pending = event;
}

void TProgram::GetEvent(TEvent& event) {
    if (Pending.What != evNothing) {
        event = Pending;
        Pending.What = evNothing;
    } else if (!Queue.Fetch(event, 0)) {
        // Nothing waits: the idle step, then the screen; then the views' work a step at a
        // time, as long as no input comes, and a blocking wait once none is left.
        bool arrived = false;
        for (;;) {
            Idle();
            if (Screen.Dirty || !Presented) RepaintScreen();
            if (!IdleStep()) break;
            if ((arrived = Queue.Fetch(event, 0))) break;
        }
        if (!arrived) {
            if (Screen.Dirty) RepaintScreen();
            if (!Queue.Fetch(event, -1)) event.What = evNothing;
        }
    }
    if (event.What == evScreenResized) {
        Relayout();
        event.What = evNothing;
        return;
    }
    if (event.What == evKeyDown && (event.KeyDown.MetaKeyCode != 0 || event.KeyDown.NoPcChar)) {
        const bool takesText = FocusedView(this)->TakesText();
        ReadMetaKey(event.KeyDown, takesText);
        if (event.KeyDown.KeyCode == 0) {
            // Typed where text is taken, a character it cannot hold is refused aloud, once
            // for each; elsewhere it was never a key.
            if (takesText && event.KeyDown.NoPcChar) Beep();
            event.What = evNothing;
        }
    }
    // The status line sees key presses (and presses on it) before any view, except while a
    // menu runs or a view is being moved: there the keys belong to that loop.
    if (StatusLine != nullptr && !AnyDragging(this) &&
        dynamic_cast<TMenuView*>(ModalView(this)) == nullptr) {
        TView* status = StatusLine;
        if (event.What == evKeyDown ||
            (event.What == evMouseDown &&
             FirstThat([&](TView* v) { return v->ContainsMouse(event); }) == status))
            status->HandleEvent(event);
    }
}

void TProgram::HandleEvent(TEvent& event) {
    if (event.What == evKeyDown) {
        const uint8_t c = GetAltChar(event.KeyDown.KeyCode);
        if (c >= '1' && c <= '9' && DeskTop != nullptr) {
            TEvent e;
            e.What = evBroadcast;
            e.Message.Command = cmSelectWindowNum;
            e.Message.InfoLong = c - '0';
            DeskTop->HandleEvent(e);
            if (e.What == evNothing) ClearEvent(event);
        }
    }
    TGroup::HandleEvent(event);
    if (event.What == evCommand && event.Message.Command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

void TProgram::Idle() {
    if (StatusLine != nullptr) StatusLine->Update(ModalView(this)->GetHelpCtx());
    if (CommandSetChanged) {
        CommandSetChanged = false;
        Message(this, evBroadcast, cmCommandSetChanged, nullptr);
    }
}

bool TProgram::IdleStep() {
    return Message(this, evBroadcast, cmIdleStep, nullptr) != nullptr;
}

void TProgram::Run() {
    Execute();
}

void TProgram::RepaintScreen() {
    if (Backend == nullptr) return;
    if (Screen.Size != Size) Screen.Resize(Size);
    // Only the views that asked are drawn again when nothing is drawn over them; otherwise,
    // and after any change of places, the whole screen.
    const bool partial = Presented && !Screen.Full && DrawAskedViews();
    if (!partial) {
        std::fill(Screen.Image.begin(), Screen.Image.end(), TCell{' ', 0x07});
        Draw();
    }
    if (partial && Backend->ChecksFrames()) {
        const std::vector<TCell> drawn = Screen.Image;
        std::fill(Screen.Image.begin(), Screen.Image.end(), TCell{' ', 0x07});
        Draw();
        if (Screen.Image != drawn)
            throw std::logic_error("drawing only the views that asked gave another screen");
    }
    Screen.Full = false;
    Screen.Asked.clear();
    // The cursor of the focused view where it is not clipped away, shown if the view shows
    // it: a terminal that cannot hide it parks it there, or bottom right without a place.
    const TView* v = FocusedView(this);
    Screen.CursorVisible = false;
    Screen.CursorPos = {-1, -1};
    if ((v->State & sfFocused) && v->GetClipRect().Contains(v->Cursor)) {
        Screen.CursorPos = v->MakeGlobal(v->Cursor);
        Screen.CursorVisible = (v->State & sfCursorVis) != 0;
    }
    Backend->Present(Screen.Image.data(), Screen.Size, Screen.CursorPos, Screen.CursorVisible);
    Screen.Dirty = false;
    Presented = true;
    LastPresentAt = Backend->NowMs();
}

namespace {
// Whether anything drawn after the view (a later sibling of it or of an owner, or such a
// sibling's shadow) reaches into it.
bool DrawnOver(const TView* view, TPoint shadow) {
    for (const TView* v = view; v->Owner != nullptr; v = v->Owner) {
        const std::vector<TView*>& siblings = v->Owner->Children();
        const auto at = std::find(siblings.begin(), siblings.end(), v);
        if (at == siblings.end()) return true;
        const TRect bounds = v->GetBounds();
        for (auto later = at + 1; later != siblings.end(); ++later) {
            const TView* w = *later;
            if ((w->State & sfVisible) == 0) continue;
            TRect r = w->GetBounds();
            if (w->State & sfShadow) r.Grow(shadow.X, shadow.Y);
            r.Intersect(bounds);
            if (!r.Empty()) return true;
        }
    }
    return false;
}

bool AskedAlso(const TView* view, const std::vector<TView*>& asked) {
    for (const TView* v = view->Owner; v != nullptr; v = v->Owner)
        if (std::find(asked.begin(), asked.end(), v) != asked.end()) return true;
    return false;
}
} // namespace

// Draws the views that asked over the last screen, when none of them has anything drawn
// over it; false (having drawn nothing) otherwise.
bool TProgram::DrawAskedViews() {
    if (Screen.Asked.empty()) return false;
    for (const TView* v : Screen.Asked)
        if (DrawnOver(v, ShadowSize)) return false;
    for (size_t i = 0; i < Screen.Asked.size(); ++i) {
        TView* v = Screen.Asked[i];
        // Not when an owner is drawn anyway.
        if (AskedAlso(v, Screen.Asked) || !v->Exposed()) continue;
        v->Draw();
    }
    return true;
}

void TProgram::FlushScreen() {
    if (Backend == nullptr || !Screen.Dirty) return;
    if (Presented && Backend->NowMs() - LastPresentAt < static_cast<uint64_t>(FlushIntervalMs))
        return;
    RepaintScreen();
}

void TProgram::Relayout() {
    const TRect r = ScreenRect(Backend);
    Screen.Resize(r.B);
    ChangeBounds(r);
    // Keep the three standard lines where they belong whatever the grow modes did.
    if (MenuBar != nullptr) {
        MenuBar->ChangeBounds(TRect(0, 0, r.B.X, std::min(1, r.B.Y)));
    }
    if (StatusLine != nullptr) {
        StatusLine->ChangeBounds(TRect(0, std::max(0, r.B.Y - 1), r.B.X, r.B.Y));
    }
    if (DeskTop != nullptr) {
        const int top = MenuBar != nullptr ? 1 : 0;
        const int bottom = StatusLine != nullptr ? r.B.Y - 1 : r.B.Y;
        DeskTop->ChangeBounds(TRect(0, std::min(top, bottom), r.B.X, std::max(top, bottom)));
    }
    Screen.AskFull();
}

void TProgram::SetScreenMode(uint16_t mode) {
    ScreenMode = mode;
    const uint16_t text = mode & 0xFF;
    AppPalette = text == smBW80 ? apBlackWhite : text == smMono ? apMonochrome : apColor;
    ShadowSize.X = (mode & smFont8x8) ? 1 : 2;
    if (Backend != nullptr) Backend->RequestRows((mode & smFont8x8) ? 50 : 0);
    Relayout();
    Redraw();
}

void TProgram::Suspend() {
    if (Backend != nullptr) Backend->Suspend();
}

void TProgram::Resume() {
    if (Backend == nullptr) return;
    Backend->Resume();
    Queue.Reset();
    Relayout();
    Presented = false;
}

void TProgram::Beep() {
    if (Backend != nullptr) Backend->Beep();
}

TWindow* TProgram::InsertWindow(TWindow* window) {
    if (window == nullptr) return nullptr;
    if (DeskTop == nullptr || !window->Valid(cmValid)) {
        delete window;
        return nullptr;
    }
    DeskTop->Insert(window);
    return window;
}

void TProgram::ExitWithLine(const std::string& line, int status) {
    Suspend();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(status);
}

void TApplication::Tile() {
    if (DeskTop != nullptr) DeskTop->Tile(DeskTop->GetExtent());
}

void TApplication::Cascade() {
    if (DeskTop != nullptr) DeskTop->Cascade(DeskTop->GetExtent());
}

} // namespace fw
