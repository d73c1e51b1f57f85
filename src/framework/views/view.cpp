/*
 * Places views in a tree of owners and works out screen position, colours and commands by walking
 * up the Owner chain to the program at its top. Drawing has two halves: DrawView only asks the
 * program's screen for a redraw, and the write calls copy cells into the screen image, clipped by
 * the owners. MoveTo, GrowTo and dragging go through Locate, which clamps the size and calls
 * ChangeBounds only on a real change. Events are fetched and put back through the owner, and the
 * waiting loops for keys, mouse tracking and dragging are built on that. In a view without a
 * program, writes show nothing and command changes are ignored.
 */
#include "framework/views/view.h"

#include <algorithm>

#include "framework/base/keys.h"
#include "framework/views/group.h"
#include "framework/views/program.h"
#include "framework/views/screen.h"

namespace fw {

// Window commands start disabled: a selected window enables them.
TCommandSet TView::InitialCommands() {
    TCommandSet s = TCommandSet::All();
    for (uint16_t cmd : {cmZoom, cmClose, cmResize, cmNext, cmPrev})
        s.DisableCmd(cmd);
    return s;
}

namespace {
// The view's rectangle on the screen after clipping by its owners; false when nothing shows.
// The screen is that of the program at the top of the chain (null when there is none).
bool ScreenClip(const TView* view, TRect& clip, TPoint& origin, TScreen** screen = nullptr) {
    // One walk up the owners: the origins summed on the way give the view's place in each
    // owner (and at the end on the screen), so each owner's extent is taken relative to the view.
    clip = TRect(0, 0, view->Size.X, view->Size.Y);
    origin = {0, 0};
    const TView* root = view;
    for (const TView* v = view; v != nullptr; v = v->Owner) {
        if ((v->State & sfVisible) == 0) return false;
        if (v != view) {
            // A view at (2, 1) in a 20 x 8 owner gives at = (-2, -1), so the owner's extent
            // becomes (-2, -1)..(18, 7) in the view's coordinates. This must come before v's own
            // Origin is added to the sum below.
            const TPoint at = TPoint{0, 0} - origin; // v's origin relative to `view`
            clip.Intersect(TRect(at, at + v->Size));
        }
        origin = origin + v->Origin;
        root = v;
    }
    clip.Move(origin.X, origin.Y);
    TProgram* program = root->AsProgram();
    if (program == nullptr) return false;
    if (screen != nullptr) *screen = &program->Screen;
    // Owners may reach past the screen, and WriteCells indexes the image with this rectangle, so
    // the last cut is by the screen itself.
    clip.Intersect(TRect(0, 0, program->Screen.Size.X, program->Screen.Size.Y));
    return !clip.Empty();
}

// Copies a w x h block of cells to the view's (x, y), clipped once for all rows; the block's
// rows are `stride` cells apart in buf (0: the same row every time).
void WriteCells(const TView* view, int x, int y, int w, int h, const TCell* buf, ptrdiff_t stride) {
    TRect clip;
    TPoint origin;
    TScreen* screen = nullptr;
    if (!ScreenClip(view, clip, origin, &screen)) return;
    TRect target(origin.X + x, origin.Y + y, origin.X + x + w, origin.Y + y + h);
    target.Intersect(clip);
    if (target.Empty()) return;
    for (int sy = target.A.Y; sy < target.B.Y; ++sy) {
        // Skips the cells cut off at the top and left: with origin.X = -3 and x = 0, target.A.X is
        // 0 and reading starts 3 cells into the row. With a stride of 0 the row term vanishes and
        // the same source row is read again.
        const TCell* src =
            buf + static_cast<ptrdiff_t>(sy - origin.Y - y) * stride + (target.A.X - origin.X - x);
        TCell* dst = &screen->Image[static_cast<size_t>(sy) * static_cast<size_t>(screen->Size.X) +
                                    static_cast<size_t>(target.A.X)];
        std::copy(src, src + target.Width(), dst);
    }
    screen->Dirty = true;
}
} // namespace

TView::TView(const TRect& bounds) {
    SetBounds(bounds);
}

// A view deleted while still inserted leaves its owner first, so no group keeps a stale pointer.
TView::~TView() {
    if (Owner != nullptr) Owner->Remove(this);
}

// ---- geometry

TProgram* TView::Program() const {
    const TView* v = this;
    while (v->Owner != nullptr)
        v = v->Owner;
    return v->AsProgram();
}

TRect TView::GetBounds() const {
    return TRect(Origin, Origin + Size);
}

TRect TView::GetExtent() const {
    return TRect(0, 0, Size.X, Size.Y);
}

TRect TView::GetClipRect() const {
    TRect clip;
    TPoint origin;
    if (!ScreenClip(this, clip, origin)) return TRect(0, 0, 0, 0);
    // The clip comes back in screen coordinates, so the view's screen origin is taken off again to
    // make it local.
    return clip.Move(-origin.X, -origin.Y);
}

void TView::SetBounds(const TRect& bounds) {
    // Moved or resized, a view uncovers what was under it.
    if (Owner != nullptr && bounds != GetBounds())
        if (TProgram* p = Program()) p->Screen.AskFull();
    Origin = bounds.A;
    // A reversed rectangle becomes an empty view at bounds.A, so Size is never negative after this
    // call.
    Size = {std::max(0, bounds.Width()), std::max(0, bounds.Height())};
}

void TView::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    DrawView();
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    if (Owner != nullptr)
        max = Owner->Size;
    else
        max = {32767, 32767};
}

void TView::CalcBounds(TRect& bounds, TPoint delta) {
    bounds = GetBounds();
    // A view that does not grow keeps its bounds: clipped while its owner is smaller, whole
    // again when the owner grows back (a dialog through a terminal that shrinks for a while).
    if ((GrowMode & gfGrowAll) == 0) return;
    // The owner must already have its new size here: sz - d below is taken as the old one.
    const TPoint s = Owner != nullptr ? Owner->Size : TPoint{};
    auto grow = [&](int& i, int sz, int d) {
        if (GrowMode & gfGrowRel) {
            // Scales the edge by new size over old size, rounded to the nearest: an owner going
            // from 80 to 100 columns moves edge 40 to (4000 + 40) / 80 = 50. An old size of 0 (sz
            // == d) leaves the edge alone, which avoids a division by zero.
            if (sz != d) i = (i * sz + ((sz - d) >> 1)) / (sz - d);
        } else {
            i += d;
        }
    };
    if (GrowMode & gfGrowLoX) grow(bounds.A.X, s.X, delta.X);
    if (GrowMode & gfGrowLoY) grow(bounds.A.Y, s.Y, delta.Y);
    if (GrowMode & gfGrowHiX) grow(bounds.B.X, s.X, delta.X);
    if (GrowMode & gfGrowHiY) grow(bounds.B.Y, s.Y, delta.Y);
    TPoint min, max;
    SizeLimits(min, max);
    // The size is clamped by moving the far edge, so the upper left corner stays. The upper limit
    // is raised to at least the minimum because std::clamp needs ordered limits, and an owner can
    // be smaller than the view's minimum.
    bounds.B.X = bounds.A.X + std::clamp(bounds.Width(), min.X, std::max(min.X, max.X));
    bounds.B.Y = bounds.A.Y + std::clamp(bounds.Height(), min.Y, std::max(min.Y, max.Y));
}

void TView::Locate(TRect bounds) {
    TPoint min, max;
    SizeLimits(min, max);
    bounds.B.X = bounds.A.X + std::clamp(bounds.Width(), min.X, std::max(min.X, max.X));
    bounds.B.Y = bounds.A.Y + std::clamp(bounds.Height(), min.Y, std::max(min.Y, max.Y));
    // Unchanged bounds stop here, so repeated calls while dragging against a limit neither call
    // ChangeBounds nor ask for a redraw.
    if (bounds != GetBounds()) ChangeBounds(bounds);
}

void TView::MoveTo(int x, int y) {
    Locate(TRect(x, y, x + Size.X, y + Size.Y));
}

void TView::GrowTo(int x, int y) {
    // x and y are the new width and height, not a corner position.
    Locate(TRect(Origin.X, Origin.Y, Origin.X + x, Origin.Y + y));
}

TPoint TView::MakeGlobal(TPoint source) const {
    // The walk starts with the view itself, since its Origin is in its owner's coordinates.
    // MakeLocal subtracts the same sum, so the two undo each other.
    for (const TView* v = this; v != nullptr; v = v->Owner)
        source = source + v->Origin;
    return source;
}

TPoint TView::MakeLocal(TPoint source) const {
    for (const TView* v = this; v != nullptr; v = v->Owner)
        source = source - v->Origin;
    return source;
}

bool TView::MouseInView(TPoint mouse) const {
    return GetExtent().Contains(MakeLocal(mouse));
}

bool TView::ContainsMouse(const TEvent& event) const {
    return (State & sfVisible) != 0 && MouseInView(event.Mouse.Where);
}

// ---- drawing

void TView::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, ' ', MapColor(1), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void TView::DrawView() {
    // Only a view in a program is drawn again; one outside any is never drawn, and must not
    // be remembered past its deletion.
    const TView* root = this;
    for (const TView* v = this; v != nullptr; v = v->Owner) {
        if ((v->State & sfVisible) == 0) return;
        root = v;
    }
    if (TProgram* p = root->AsProgram()) p->Screen.AskDraw(this);
}

bool TView::Exposed() const {
    for (const TView* v = this; v != nullptr; v = v->Owner)
        if ((v->State & sfVisible) == 0) return false;
    return true;
}

const TPalette& TView::GetPalette() const {
    static const TPalette none;
    return none;
}

uint8_t TView::MapColor(uint8_t color) const {
    if (color == 0) return ErrorAttr;
    // The index is translated once for each palette on the way up: if the view's palette holds 4
    // at index 3 and its owner's holds 0x1F at index 4, colour 3 ends as 0x1F. A view with an
    // empty palette passes the index on unchanged. Index 0 or one past a palette's end gives
    // ErrorAttr.
    for (const TView* v = this; v != nullptr; v = v->Owner) {
        const TPalette& p = v->GetPalette();
        if (p.Size() == 0) continue;
        if (color > p.Size()) return ErrorAttr;
        color = p[color];
        if (color == 0) return ErrorAttr;
    }
    return color;
}

uint16_t TView::GetColor(uint16_t color) const {
    uint16_t result = MapColor(static_cast<uint8_t>(color & 0xFF));
    // A high byte of 0 means no second colour and stays 0, where MapColor would have turned it
    // into ErrorAttr.
    if (color >> 8)
        result = static_cast<uint16_t>(result | (MapColor(static_cast<uint8_t>(color >> 8)) << 8));
    return result;
}

void TView::WriteBuf(int x, int y, int w, int h, const TCell* buf) {
    if (w <= 0 || h <= 0 || buf == nullptr) return;
    WriteCells(this, x, y, w, h, buf, w);
}

void TView::WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf) {
    // The buffer holds the w x h block row by row (a vertical bar: one column).
    if (static_cast<long>(w) * h > MaxViewWidth) h = w > 0 ? MaxViewWidth / w : 0;
    WriteBuf(x, y, w, h, buf.Data());
}

// The same row h times: one clip for all of them.
void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf) {
    // Only the width needs a limit, because all rows are read from the same buffer row.
    w = std::min(w, MaxViewWidth);
    if (w <= 0 || h <= 0) return;
    WriteCells(this, x, y, w, h, buf.Data(), 0);
}

void TView::WriteStr(int x, int y, std::string_view str, uint8_t color) {
    if (str.empty()) return;
    TDrawBuffer b;
    int n = b.MoveStr(0, str, MapColor(color));
    WriteBuf(x, y, n, 1, b.Data());
}

void TView::WriteChar(int x, int y, uint8_t ch, uint8_t color, int count) {
    if (count <= 0) return;
    TDrawBuffer b;
    b.MoveChar(0, ch, MapColor(color), count);
    WriteBuf(x, y, std::min(count, MaxViewWidth), 1, b.Data());
}

// ---- cursor

void TView::SetCursor(int x, int y) {
    Cursor = {x, y};
    DrawView();
}

void TView::ShowCursor() {
    SetState(sfCursorVis, true);
}
void TView::HideCursor() {
    SetState(sfCursorVis, false);
}
void TView::NormalCursor() {
    SetState(sfCursorIns, false);
}
void TView::BlockCursor() {
    SetState(sfCursorIns, true);
}

// ---- state and focus

void TView::SetState(uint16_t state, bool enable) {
    const uint16_t old = State;
    if (enable)
        State |= state;
    else
        State = static_cast<uint16_t>(State & ~state);
    // Without an owner only the flags change: there is nobody to tell and nothing to redraw.
    if (Owner == nullptr) return;
    if (state & (sfVisible | sfShadow))
        if (TProgram* p = Program()) p->Screen.AskFull();
    if (state & sfVisible) {
        // Showing or hiding a selectable view can change which view the owner should have current,
        // so the owner chooses again.
        if (Options & ofSelectable) Owner->ResetCurrent();
    }
    if (state & sfFocused) {
        // Only a real change of focus is broadcast, with this view as the InfoPtr. State is
        // already updated when the owner's views hear of it.
        if ((old & sfFocused) != (State & sfFocused))
            Message(Owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
    }
    if (old != State) DrawView();
}

void TView::Select() {
    if ((Options & ofSelectable) == 0) return;
    if (Options & ofTopSelect)
        MakeFirst();
    else if (Owner != nullptr)
        Owner->SetCurrent(this, normalSelect);
}

bool TView::Focus() {
    bool result = true;
    // A selected or modal view ends the climb and counts as focused.
    if ((State & (sfSelected | sfModal)) == 0) {
        if (Owner != nullptr) {
            // Owners take the focus first, from the outside in, so a refusal higher up stops the
            // change before anything is selected here. After that the owner's current view may
            // still refuse through Valid if it has ofValidate.
            result = Owner->Focus();
            if (result) {
                if (Owner->Current == nullptr || (Owner->Current->Options & ofValidate) == 0 ||
                    Owner->Current->Valid(cmReleasedFocus))
                    Select();
                else
                    return false;
            }
        }
    }
    return result;
}

void TView::Show() {
    if ((State & sfVisible) == 0) SetState(sfVisible, true);
}

void TView::Hide() {
    if (State & sfVisible) SetState(sfVisible, false);
}

void TView::MakeFirst() {
    PutInFrontOf(nullptr);
}

void TView::PutInFrontOf(TView* target) {
    // Only siblings can be reordered; a target with another owner is ignored.
    if (Owner == nullptr || target == this || (target != nullptr && target->Owner != Owner)) return;
    Owner->Reorder(this, target);
    if (Options & ofSelectable) Owner->ResetCurrent();
    DrawView();
}

TView* TView::TopView() {
    TView* p = this;
    while (p != nullptr && (p->State & sfModal) == 0)
        p = p->Owner;
    // With no modal view in the chain, the view without an owner stands in, so the result is not
    // null.
    if (p != nullptr) return p;
    p = this;
    while (p->Owner != nullptr)
        p = p->Owner;
    return p;
}

// ---- events

void TView::HandleEvent(TEvent& event) {
    if (event.What == evMouseDown) {
        if ((State & (sfSelected | sfDisabled)) == 0 && (Options & ofSelectable)) {
            // The first click on an unselected view is used up by focusing it. It stays for the
            // caller only when the focus was granted and ofFirstClick is set, so overrides that
            // call this first must expect a cleared event.
            if (!Focus() || (Options & ofFirstClick) == 0) ClearEvent(event);
        }
    }
}

void TView::GetEvent(TEvent& event) {
    if (Owner != nullptr)
        Owner->GetEvent(event);
    else
        event.What = evNothing;
}

void TView::PutEvent(const TEvent& event) {
    if (Owner != nullptr) Owner->PutEvent(event);
}

bool TView::EventAvail() {
    TEvent event;
    GetEvent(event);
    // Looking means taking the event out, so it is put back for the next GetEvent.
    if (event.What != evNothing) PutEvent(event);
    return event.What != evNothing;
}

void TView::ClearEvent(TEvent& event) {
    event.What = evNothing;
    // Message returns this pointer to its sender as the view that handled the event.
    event.Message.InfoPtr = this;
}

void TView::KeyEvent(TEvent& event) {
    // Other events that arrive while waiting are dropped. The owner chain must be able to deliver
    // events, as the base GetEvent without an owner yields only evNothing.
    do
        GetEvent(event);
    while (event.What != evKeyDown);
}

bool TView::MouseEvent(TEvent& event, uint16_t mask) {
    do
        GetEvent(event);
    while ((event.What & (mask | evMouseUp)) == 0);
    return event.What != evMouseUp;
}

// ---- modal execution

uint16_t TView::Execute() {
    return cmCancel;
}

void TView::EndModal(uint16_t command) {
    TView* top = TopView();
    // Passes the request up to the innermost modal view. When this view is itself the top one
    // nothing happens here, so a view that runs modally needs its own override.
    if (top != nullptr && top != this) top->EndModal(command);
}

bool TView::Valid(uint16_t) {
    return true;
}

// ---- data

size_t TView::DataSize() {
    return 0;
}
void TView::GetData(void*) {}
void TView::SetData(const void*) {}

uint16_t TView::GetHelpCtx() {
    if (State & sfDragging) return hcDragging;
    return HelpCtx;
}

// ---- dragging

namespace {
void MoveGrow(TView* view, TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize,
              uint8_t mode) {
    // The size is settled first because the position limits below depend on it.
    s.X = std::min(std::max(s.X, minSize.X), maxSize.X);
    s.Y = std::min(std::max(s.Y, minSize.Y), maxSize.Y);
    // At least one column stays inside the limits: for 0..80 and a width of 20, p.X may run from
    // -19 to 79. With dmLimitHiX the highest value drops to 60, and with dmLimitLoX the lowest
    // rises to 0.
    p.X = std::min(std::max(p.X, limits.A.X - s.X + 1), limits.B.X - 1);
    p.Y = std::min(std::max(p.Y, limits.A.Y - s.Y + 1), limits.B.Y - 1);
    if (mode & dmLimitLoX) p.X = std::max(p.X, limits.A.X);
    if (mode & dmLimitLoY) p.Y = std::max(p.Y, limits.A.Y);
    if (mode & dmLimitHiX) p.X = std::min(p.X, limits.B.X - s.X);
    if (mode & dmLimitHiY) p.Y = std::min(p.Y, limits.B.Y - s.Y);
    view->Locate(TRect(p.X, p.Y, p.X + s.X, p.Y + s.Y));
}
} // namespace

void TView::DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize) {
    SetState(sfDragging, true);
    if (event.What == evMouseDown) {
        auto local = [&](TPoint where) {
            return Owner != nullptr ? Owner->MakeLocal(where) : where;
        };
        if (mode & dmDragMove) {
            // Keeps the grabbed cell under the pointer: a press at column 12 on a view at column
            // 10 gives an offset of -2, and moving to column 30 puts the view at 28. Positions are
            // in the owner's coordinates, as Origin is.
            const TPoint offset = Origin - local(event.Mouse.Where);
            do {
                MoveGrow(this, local(event.Mouse.Where) + offset, Size, limits, minSize, maxSize,
                         mode);
            } while (MouseEvent(event, evMouseMove));
        } else {
            // The distance from pointer to size is kept, so the size changes by as much as the
            // pointer moves while Origin stays.
            const TPoint offset = Size - local(event.Mouse.Where);
            do {
                MoveGrow(this, Origin, local(event.Mouse.Where) + offset, limits, minSize, maxSize,
                         mode);
            } while (MouseEvent(event, evMouseMove));
        }
    } else {
        // Kept so that Esc can put the view back where the keyboard drag began.
        const TRect saved = GetBounds();
        for (;;) {
            // Read afresh for each key, so steps refused by the limits do not add up and the first
            // key back takes effect at once.
            TPoint p = Origin, s = Size;
            KeyEvent(event);
            const uint16_t code = event.KeyDown.KeyCode;
            // Shift with an arrow resizes if the mode allows it; otherwise the arrow moves the
            // view, if dmDragMove is set.
            const bool grow = (event.KeyDown.Shift & kbShift) != 0 && (mode & dmDragGrow) != 0;
            const bool move = !grow && (mode & dmDragMove) != 0;
            int dx = 0, dy = 0;
            switch (code) {
            case kbLeft:
                dx = -1;
                break;
            case kbRight:
                dx = 1;
                break;
            case kbUp:
                dy = -1;
                break;
            case kbDown:
                dy = 1;
                break;
            default:
                break;
            }
            if (code == kbEnter) break;
            if (code == kbEsc) {
                Locate(saved);
                break;
            }
            if (grow) {
                s.X += dx;
                s.Y += dy;
            } else if (move) {
                p.X += dx;
                p.Y += dy;
                if (code == kbHome) p.X = limits.A.X;
                // limits.B.X is one past the last column, so subtracting the width puts the right
                // edge exactly on the limit.
                if (code == kbEnd) p.X = limits.B.X - s.X;
                if (code == kbPgUp) p.Y = limits.A.Y;
                if (code == kbPgDn) p.Y = limits.B.Y - s.Y;
            }
            MoveGrow(this, p, s, limits, minSize, maxSize, mode);
        }
    }
    SetState(sfDragging, false);
}

// ---- commands

bool TView::CommandEnabled(uint16_t command) const {
    const TProgram* p = Program();
    return p == nullptr || p->CurCommandSet.Has(command);
}

void TView::EnableCommand(uint16_t command) {
    TProgram* p = Program();
    if (p == nullptr) return;
    // The flag is raised only when the command was not enabled before, so enabling it again
    // announces nothing. The test has to come before the set is changed.
    if (!p->CurCommandSet.Has(command)) p->CommandSetChanged = true;
    p->CurCommandSet.EnableCmd(command);
}

void TView::EnableCommands(const TCommandSet& commands) {
    TProgram* p = Program();
    if (p == nullptr) return;
    // A copy is compared afterwards because a group of commands may be enabled already, wholly or
    // in part.
    const TCommandSet before = p->CurCommandSet;
    p->CurCommandSet.EnableCmd(commands);
    if (!(before == p->CurCommandSet)) p->CommandSetChanged = true;
}

void TView::DisableCommand(uint16_t command) {
    TProgram* p = Program();
    if (p == nullptr) return;
    if (command <= TCommandSet::MaxCommand && p->CurCommandSet.Has(command))
        p->CommandSetChanged = true;
    p->CurCommandSet.DisableCmd(command);
}

void TView::DisableCommands(const TCommandSet& commands) {
    TProgram* p = Program();
    if (p == nullptr) return;
    const TCommandSet before = p->CurCommandSet;
    p->CurCommandSet.DisableCmd(commands);
    if (!(before == p->CurCommandSet)) p->CommandSetChanged = true;
}

void TView::GetCommands(TCommandSet& commands) const {
    const TProgram* p = Program();
    commands = p != nullptr ? p->CurCommandSet : TCommandSet::All();
}

void TView::SetCommands(const TCommandSet& commands) {
    TProgram* p = Program();
    if (p == nullptr) return;
    // Compared before the assignment, which would make both sets equal.
    if (!(commands == p->CurCommandSet)) p->CommandSetChanged = true;
    p->CurCommandSet = commands;
}

TView* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr) {
    if (receiver == nullptr) return nullptr;
    TEvent event;
    event.What = what;
    event.Message.Command = command;
    event.Message.InfoPtr = infoPtr;
    receiver->HandleEvent(event);
    // The call is synchronous: the event is handled by the time HandleEvent returns. A handler
    // that used ClearEvent has left itself in InfoPtr, while an event nobody cleared gives null
    // even if some view acted on it.
    if (event.What == evNothing) return static_cast<TView*>(event.Message.InfoPtr);
    return nullptr;
}

} // namespace fw
