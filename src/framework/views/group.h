// TGroup: a view holding other views. It owns them, draws them back to front, keeps one
// of them current (selected), and dispatches events to them.
#pragma once

#include <functional>
#include <vector>

#include "framework/views/view.h"

namespace fw {

// Event dispatch phases.
enum TPhase { phFocused, phPreProcess, phPostProcess };

// How SetCurrent selects.
enum TSelectMode { normalSelect, enterSelect, leaveSelect };

class TGroup : public TView {
  public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override; // deletes the children

    // Takes ownership; the view goes in front of the others and last in tab order.
    void Insert(TView* view);
    // Takes ownership; the view goes just behind target (in tab order: before it).
    void InsertBefore(TView* view, TView* target);
    // Hands the view back to the caller (who then owns it).
    void Remove(TView* view);
    // Removes and deletes the view.
    void Destroy(TView* view);

    // Children in tab order, which is also back-to-front drawing order.
    const std::vector<TView*>& Children() const { return Views; }
    TView* First() const;     // the front-most view
    TView* Current = nullptr; // the selected child

    // front to back
    void ForEach(const std::function<void(TView*)>& action);
    TView* FirstThat(const std::function<bool(TView*)>& test);

    // forwards: the next selectable view in tab order (Tab); else the previous (Shift-Tab).
    void SelectNext(bool forwards);
    bool FocusNext(bool forwards);
    void SetCurrent(TView* view, TSelectMode mode);
    void ResetCurrent(); // selects the first selectable view when none is
    TView* FindNext(bool forwards) const;
    // Moves view just in front of target (null: to the front) without changing selection.
    void Reorder(TView* view, TView* target);

    // Runs view modally (inserting it when it is not a child yet; removing it afterwards if
    // it was inserted here) and returns the ending command. The caller still owns view.
    uint16_t ExecView(TView* view);
    uint16_t Execute() override;
    void EndModal(uint16_t command) override;
    bool Valid(uint16_t command) override;

    void Lock();
    void Unlock();
    void Redraw();

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t state, bool enable) override;
    void ChangeBounds(const TRect& bounds) override;
    size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    uint16_t GetHelpCtx() override;
    TGroup* AsGroup() override { return this; }
    void EventError(TEvent& event);

    TPhase Phase = phFocused;
    uint16_t EndState = 0;
    int LockFlag = 0;

  protected:
    // Draws child view then its shadow; a group with a background draws it first.
    void DrawChildren();

  private:
    void DoHandleEvent(TView* view, TEvent& event);
    void FocusView(TView* view, bool enable);
    void SelectView(TView* view, bool enable);
    int IndexOf(const TView* view) const;

    std::vector<TView*> Views; // back to front
};

// A view inserted into a group for a scope (a progress box over a long operation, a modal
// view for its run): removed again when the scope ends, also when it unwinds, or earlier by
// Remove. Its caller keeps owning the view, which must outlive the guard.
class TInsertion {
  public:
    TInsertion(TGroup& group, TView& view) : Group(&group), View(&view) { Group->Insert(View); }
    ~TInsertion() { Remove(); }
    TInsertion(const TInsertion&) = delete;
    TInsertion& operator=(const TInsertion&) = delete;

    // Takes the view out now (once; later calls and the destructor do nothing).
    void Remove() {
        if (View != nullptr && View->Owner == Group) Group->Remove(View);
        View = nullptr;
    }

  private:
    TGroup* Group;
    TView* View;
};

} // namespace fw
