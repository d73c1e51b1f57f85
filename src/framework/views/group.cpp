/*
 * Implements the container view: it owns a list of child views, draws them, routes events to them
 * and runs modal loops. Views is ordered from back to front, so drawing walks it upwards and
 * events, searches and disposal walk it from the end. Current is the child that takes keys and
 * commands; insertion, removal and modal runs keep it and the children's state flags in step. An
 * event goes from Execute to HandleEvent, which picks the children, and DoHandleEvent decides
 * whether each one may see it. Changes to the list ask the program for a full redraw, which a
 * group outside a program skips.
 */
#include "framework/views/group.h"

#include <algorithm>
#include <array>
#include <optional>

#include "framework/views/program.h"

namespace fw {

namespace {
// The group's views changed places, came or went: its program draws everything again.
void AskFull(const TView* group) {
    if (TProgram* p = group->Program()) p->Screen.AskFull();
}
} // namespace

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    // A group relays events to its children, so its own mask lets every kind through; a narrower
    // mask would make DoHandleEvent of the owner withhold events from the whole subtree.
    Options |= ofSelectable | ofBuffered;
    EventMask = 0xFFFF;
}

TGroup::~TGroup() {
    // Front to back, as a group disposes of its views.
    std::vector<TView*> views;
    // The list is emptied and Current cleared before the first delete, so a child's destructor
    // that reaches this group finds no half-destroyed siblings.
    views.swap(Views);
    Current = nullptr;
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        (*it)->Owner = nullptr;
        delete *it;
    }
}

// Compares pointers without dereferencing them, so it can also tell that a view remembered from
// earlier has left the group.
int TGroup::IndexOf(const TView* view) const {
    auto it = std::find(Views.begin(), Views.end(), view);
    return it == Views.end() ? -1 : static_cast<int>(it - Views.begin());
}

void TGroup::Insert(TView* view) {
    InsertBefore(view, nullptr);
}

// Puts view directly behind target, or in front of all when target is null. A view that already
// has an owner, or a target from another group, makes the call do nothing, and the caller keeps
// the view. Centring in a width of 80 puts a 40-wide view at X 20; a 90-wide one would get -5 and
// is held at 0.
void TGroup::InsertBefore(TView* view, TView* target) {
    if (view == nullptr || view->Owner != nullptr) return;
    if (target != nullptr && target->Owner != this) return;
    // Never above or left of the group: a view too big for it keeps its title on the screen.
    if (view->Options & ofCenterX) view->Origin.X = std::max(0, (Size.X - view->Size.X) / 2);
    if (view->Options & ofCenterY) view->Origin.Y = std::max(0, (Size.Y - view->Size.Y) / 2);
    // The view joins hidden and is shown again through SetState once Owner is set, so code
    // reacting to the change can already reach the group.
    const uint16_t saved = view->State;
    view->State = static_cast<uint16_t>(view->State & ~sfVisible);
    if (target == nullptr)
        Views.push_back(view);
    else
        Views.insert(Views.begin() + IndexOf(target), view);
    view->Owner = this;
    if (saved & sfVisible) view->SetState(sfVisible, true);
    if (State & sfActive) view->SetState(sfActive, true);
    if (Program() != nullptr) {
        Program()->Screen.AskFull();
        // Built where no command set reached it, the view now sees its program's.
        Message(view, evBroadcast, cmCommandSetChanged, nullptr);
    }
}

// Detaches the view without deleting it; ownership goes back to the caller. Focus and selection
// are withdrawn while the view still has its owner.
void TGroup::Remove(TView* view) {
    const int i = IndexOf(view);
    if (i < 0) return;
    const bool wasCurrent = view == Current;
    if (wasCurrent) {
        FocusView(view, false);
        view->SetState(sfSelected, false);
        Current = nullptr;
    }
    if (State & sfActive) view->SetState(sfActive, false);
    Views.erase(Views.begin() + i);
    view->Owner = nullptr;
    // Comes after the erase, since otherwise ResetCurrent could choose the departing view again.
    if (wasCurrent) ResetCurrent();
    AskFull(this);
}

void TGroup::Destroy(TView* view) {
    if (view == nullptr || view->Owner != this) return;
    Remove(view);
    delete view;
}

// Moves view directly in front of target, the opposite side from InsertBefore. A null target, or
// one not in this group, brings it to the very front. The target's index is looked up after the
// erase because the erase may have shifted it.
void TGroup::Reorder(TView* view, TView* target) {
    const int i = IndexOf(view);
    if (i < 0) return;
    Views.erase(Views.begin() + i);
    if (target == nullptr) {
        Views.push_back(view);
    } else {
        const int t = IndexOf(target);
        Views.insert(Views.begin() + (t < 0 ? static_cast<int>(Views.size()) : t + 1), view);
    }
    AskFull(this);
}

TView* TGroup::First() const {
    return Views.empty() ? nullptr : Views.back();
}

void TGroup::ForEach(const std::function<void(TView*)>& action) {
    // A copy: the action may remove views.
    const std::vector<TView*> views(Views.rbegin(), Views.rend());
    for (TView* v : views)
        if (IndexOf(v) >= 0) action(v);
}

TView* TGroup::FirstThat(const std::function<bool(TView*)>& test) {
    for (auto it = Views.rbegin(); it != Views.rend(); ++it)
        if (test(*it)) return *it;
    return nullptr;
}

// Walks the list as a ring, stepping back by adding n - 1: with n = 4, index 1 goes to (1 + 3) % 4
// = 0. Without a current view the start is chosen so that the first one tried is index 0 forwards
// or n - 1 backwards. The start itself is tried last, and null means no view other than Current
// qualifies.
TView* TGroup::FindNext(bool forwards) const {
    const int n = static_cast<int>(Views.size());
    if (n == 0) return nullptr;
    const int cur = Current != nullptr ? IndexOf(Current) : -1;
    const int start = cur >= 0 ? cur : (forwards ? n - 1 : 0);
    int i = start;
    do {
        i = (i + (forwards ? 1 : n - 1)) % n;
        TView* v = Views[static_cast<size_t>(i)];
        if ((v->State & (sfVisible | sfDisabled)) == sfVisible && (v->Options & ofSelectable))
            return v == Current ? nullptr : v;
    } while (i != start);
    return nullptr;
}

void TGroup::SelectNext(bool forwards) {
    if (TView* p = FindNext(forwards)) p->Select();
}

// Having nowhere else to go counts as success; false comes only from a view whose Focus failed.
bool TGroup::FocusNext(bool forwards) {
    if (TView* p = FindNext(forwards)) return p->Focus();
    return true;
}

void TGroup::FocusView(TView* view, bool enable) {
    if ((State & sfFocused) && view != nullptr) view->SetState(sfFocused, enable);
}

void TGroup::SelectView(TView* view, bool enable) {
    if (view != nullptr) view->SetState(sfSelected, enable);
}

// The old view loses the focus before the new one gains it. enterSelect leaves the old view
// selected and leaveSelect does not select the new one again, so the pair brackets a modal run
// without disturbing the selection underneath.
void TGroup::SetCurrent(TView* view, TSelectMode mode) {
    if (Current == view) return;
    Lock();
    TView* old = Current;
    FocusView(old, false);
    if (mode != enterSelect) SelectView(old, false);
    if (mode != leaveSelect) SelectView(view, true);
    Current = view;
    FocusView(view, true);
    Unlock();
}

void TGroup::ResetCurrent() {
    TView* p = FirstThat(
        [](TView* v) { return (v->State & sfVisible) != 0 && (v->Options & ofSelectable) != 0; });
    SetCurrent(p, normalSelect);
}

namespace {
// Restores the group when a modal run ends, also when it unwinds.
struct TExecGuard {
    TGroup* Group;
    TView* View;
    TView* SavedCurrent;
    uint16_t SavedOptions;
    TCommandSet SavedCommands;
    std::optional<TInsertion> Insertion; // a view that had no owner is inserted for the run
    ~TExecGuard() {
        // The earlier current view may have been removed during the run; then the group is left
        // with none. This happens before the insertion is undone, so the modal view is no longer
        // Current when it leaves.
        TView* back =
            SavedCurrent != nullptr && SavedCurrent->Owner == Group ? SavedCurrent : nullptr;
        Group->SetCurrent(back, leaveSelect);
        View->SetState(sfModal, false);
        if (Insertion) Insertion->Remove();
        View->Options = SavedOptions;
        Group->SetCommands(SavedCommands);
    }
};
} // namespace

uint16_t TGroup::ExecView(TView* view) {
    if (view == nullptr) return cmCancel;
    TCommandSet commands;
    GetCommands(commands);
    // The guard records options, commands and Current before anything is altered, so each later
    // step is undone even if Execute throws.
    TExecGuard guard{this, view, Current, view->Options, commands, std::nullopt};
    // Keeps FindNext and ResetCurrent from picking the modal view as an ordinary selectable child.
    view->Options = static_cast<uint16_t>(view->Options & ~ofSelectable);
    if (view->Owner == nullptr) guard.Insertion.emplace(*this, *view);
    view->SetState(sfModal, true);
    SetCurrent(view, enterSelect);
    return view->Execute();
}

// Runs until EndState is nonzero and Valid accepts it; a refusal resets EndState and the loop goes
// on. A command of 0 therefore cannot end the run.
uint16_t TGroup::Execute() {
    do {
        EndState = 0;
        do {
            TEvent event;
            GetEvent(event);
            HandleEvent(event);
            if (event.What != evNothing) EventError(event);
        } while (EndState == 0);
    } while (!Valid(EndState));
    return EndState;
}

void TGroup::EndModal(uint16_t command) {
    if (State & sfModal)
        EndState = command;
    else
        TView::EndModal(command);
}

// Giving up the focus concerns the current child alone; for other commands the first child to
// refuse decides.
bool TGroup::Valid(uint16_t command) {
    if (command == cmReleasedFocus) return Current == nullptr || Current->Valid(command);
    for (TView* v : std::vector<TView*>(Views))
        if (!v->Valid(command)) return false;
    return true;
}

void TGroup::Lock() {
    ++LockFlag;
}

// Calls nest, and only the one that brings the count back to zero draws.
void TGroup::Unlock() {
    if (LockFlag > 0 && --LockFlag == 0) DrawView();
}

void TGroup::Redraw() {
    AskFull(this);
}

void TGroup::Draw() {
    DrawChildren();
}

void TGroup::DrawChildren() {
    for (size_t i = 0; i < Views.size(); ++i) {
        TView* v = Views[i];
        if ((v->State & sfVisible) == 0) continue;
        v->Draw();
        if ((v->State & sfShadow) == 0) continue;
        // Darken the cells right of and below the view, inside this group.
        TProgram* program = Program();
        if (program == nullptr) continue;
        TScreen& screen = program->Screen;
        const TPoint shadow = program->ShadowSize;
        const TRect clip = GetClipRect();
        const TPoint origin = MakeGlobal({0, 0});
        const TRect b = v->GetBounds();
        // The strips do not overlap. For a view at (10, 5)-(30, 15) and a shadow of 2 by 1, the
        // right strip is (30, 6)-(32, 16), including the corner, and the lower one (12, 15)-(30,
        // 16). Views further forward are drawn later and cover the shadow.
        const TRect strips[2] = {TRect(b.B.X, b.A.Y + shadow.Y, b.B.X + shadow.X, b.B.Y + shadow.Y),
                                 TRect(b.A.X + shadow.X, b.B.Y, b.B.X, b.B.Y + shadow.Y)};
        for (TRect r : strips) {
            r.Intersect(clip);
            for (int y = r.A.Y; y < r.B.Y; ++y)
                for (int x = r.A.X; x < r.B.X; ++x) {
                    const size_t at =
                        static_cast<size_t>(origin.Y + y) * static_cast<size_t>(screen.Size.X) +
                        static_cast<size_t>(origin.X + x);
                    // Only the attribute changes, so the characters beneath stay readable. The
                    // index has no check of its own and relies on the clipping above.
                    screen.Image[at].Attr = ShadowAttr;
                }
        }
    }
}

namespace {
// The children front to back as they were when an event came (a handler may insert or
// remove views), on the stack for the usual handful: every key press walks a few groups.
class TFrontToBack {
  public:
    explicit TFrontToBack(const std::vector<TView*>& views) : Count(views.size()) {
        if (Count <= Fixed.size())
            std::reverse_copy(views.begin(), views.end(), Fixed.begin());
        else
            Spilled.assign(views.rbegin(), views.rend());
    }
    TView* const* begin() const { return Count <= Fixed.size() ? Fixed.data() : Spilled.data(); }
    TView* const* end() const { return begin() + Count; }

  private:
    size_t Count;
    std::array<TView*, 16> Fixed{};
    std::vector<TView*> Spilled;
};
} // namespace

// Disabled children miss mouse, key and command events but still receive broadcasts. In the outer
// two phases only children that asked for them by option are served.
void TGroup::DoHandleEvent(TView* view, TEvent& event) {
    if (view == nullptr) return;
    if ((view->State & sfDisabled) && (event.What & (evMouse | evKeyboard | evCommand))) return;
    switch (Phase) {
    case phPreProcess:
        if ((view->Options & ofPreProcess) == 0) return;
        break;
    case phPostProcess:
        if ((view->Options & ofPostProcess) == 0) return;
        break;
    default:
        break;
    }
    if (event.What & view->EventMask) view->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What & (evKeyboard | evCommand)) {
        Phase = phPreProcess;
        // A child removed by an earlier handler is skipped through IndexOf, and one inserted
        // meanwhile does not see this event.
        for (TView* v : TFrontToBack(Views)) {
            if (event.What == evNothing) break;
            if (IndexOf(v) >= 0) DoHandleEvent(v, event);
        }
        Phase = phFocused;
        if (event.What != evNothing) DoHandleEvent(Current, event);
        Phase = phPostProcess;
        for (TView* v : TFrontToBack(Views)) {
            if (event.What == evNothing) break;
            if (IndexOf(v) >= 0) DoHandleEvent(v, event);
        }
        Phase = phFocused;
    } else if (event.What & evMouse) {
        Phase = phFocused;
        // Only the frontmost view under the mouse is tried; if it is disabled, those behind it do
        // not get the event.
        DoHandleEvent(FirstThat([&](TView* v) { return v->ContainsMouse(event); }), event);
    } else if (event.What != evNothing) {
        Phase = phFocused;
        for (TView* v : TFrontToBack(Views)) {
            if (event.What == evNothing) break;
            if (IndexOf(v) >= 0) DoHandleEvent(v, event);
        }
    }
}

void TGroup::SetState(uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state & (sfActive | sfDragging)) {
        Lock();
        for (TView* v : std::vector<TView*>(Views))
            v->SetState(state & (sfActive | sfDragging), enable);
        Unlock();
    }
    if ((state & sfFocused) && Current != nullptr) Current->SetState(sfFocused, enable);
}

void TGroup::ChangeBounds(const TRect& bounds) {
    // Taken before SetBounds replaces Size. Children sit relative to the group, so a pure move
    // leaves their bounds alone; growing from 40x10 to 50x12 hands them a delta of (10, 2).
    const TPoint d{bounds.Width() - Size.X, bounds.Height() - Size.Y};
    if (d.X == 0 && d.Y == 0) {
        SetBounds(bounds);
        DrawView();
        return;
    }
    SetBounds(bounds);
    Lock();
    for (TView* v : std::vector<TView*>(Views)) {
        TRect r;
        v->CalcBounds(r, d);
        v->ChangeBounds(r);
    }
    Unlock();
    DrawView();
}

size_t TGroup::DataSize() {
    size_t n = 0;
    for (TView* v : Views)
        n += v->DataSize();
    return n;
}

// The record is the children's data packed in list order without padding, so two check box
// clusters of 2 bytes lie at offsets 0 and 2. rec must hold DataSize() bytes, and Reorder changes
// the layout.
void TGroup::GetData(void* rec) {
    auto* p = static_cast<uint8_t*>(rec);
    for (TView* v : Views) {
        v->GetData(p);
        p += v->DataSize();
    }
}

void TGroup::SetData(const void* rec) {
    const auto* p = static_cast<const uint8_t*>(rec);
    for (TView* v : Views) {
        v->SetData(p);
        p += v->DataSize();
    }
}

// The innermost current view with a context wins; the group's own is the fallback.
uint16_t TGroup::GetHelpCtx() {
    const uint16_t h = Current != nullptr ? Current->GetHelpCtx() : uint16_t{hcNoContext};
    return h != hcNoContext ? h : TView::GetHelpCtx();
}

void TGroup::EventError(TEvent& event) {
    if (Owner != nullptr) Owner->EventError(event);
}

} // namespace fw
