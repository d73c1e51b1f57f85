/*
 * Exercises how a group passes focus, keys, commands and broadcasts among its children, and how
 * modal views and scoped insertions enter and leave it. Small probe views record what reaches them
 * and can swallow a key, end a modal loop or change the group in the middle of a broadcast. Tests
 * that need a running program build it with TUiHarness, insert their windows into the desktop,
 * start it and then feed input; the scope and broadcast tests use a bare TGroup.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/commands.h"
#include "framework/views/desktop.h"
#include "framework/views/group.h"
#include "framework/views/window.h"
#include "support/uiharness.h"

using namespace fw;

namespace {

// A selectable view that records what reached it.
class TProbe : public TView {
  public:
    // The argument replaces the default ofSelectable, so a probe made with 0 or with only
    // ofPreProcess isn't made selectable here.
    TProbe(const TRect& r, uint16_t options = ofSelectable) : TView(r) { Options |= options; }
    void HandleEvent(TEvent& event) override {
        // The base class goes first, so the probe records only what that leaves unhandled.
        TView::HandleEvent(event);
        if (event.What == evKeyDown) {
            LastKey = event.KeyDown.KeyCode;
            ++Keys;
            // Clearing the event stops it from reaching later views; without Eat the key is
            // counted and travels on.
            if (Eat) ClearEvent(event);
        } else if (event.What == evCommand) {
            LastCommand = event.Message.Command;
            if (event.Message.Command == EndOn) {
                // The command given to EndModal becomes the result of ExecView.
                EndModal(EndOn);
                ClearEvent(event);
            }
        }
    }
    uint16_t LastKey = 0;
    uint16_t LastCommand = 0;
    int Keys = 0;
    bool Eat = false;
    uint16_t EndOn = 0;
};

TEST(Group, FocusFollowsTabOrderInBothDirections) {
    TUiHarness h;
    h.MakeBareProgram();
    auto* w = new TWindow(TRect(0, 0, 40, 10), "Tabs", 1);
    TProbe* a = new TProbe(TRect(1, 1, 10, 2));
    TProbe* b = new TProbe(TRect(1, 2, 10, 3));
    TProbe* plain = new TProbe(TRect(1, 3, 10, 4), 0); // not selectable: skipped
    TProbe* off = new TProbe(TRect(1, 4, 10, 5));      // disabled: skipped
    off->SetState(sfDisabled, true);
    TProbe* c = new TProbe(TRect(1, 5, 10, 6));
    w->Insert(a);
    w->Insert(b);
    w->Insert(plain);
    w->Insert(off);
    w->Insert(c);
    h.Program->DeskTop->Insert(w);
    // Fixes the starting point, since the key cases below count from a.
    a->Select();
    ASSERT_TRUE(a->GetState(sfFocused));

    // The cases form one walk, each starting where the last one ended: a to b, over the two
    // skipped views to c, round to a, then back round to c and b. Their order can't be changed
    // alone.
    struct Case {
        uint16_t Key;
        TProbe* Expected;
    } cases[] = {{kbTab, b}, {kbTab, c}, {kbTab, a}, {kbShiftTab, c}, {kbShiftTab, b}};
    h.StartProgram();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Key);
        h.Key(k.Key);
        h.RunUntilIdle();
        EXPECT_EQ(w->Current, k.Expected);
        EXPECT_TRUE(k.Expected->GetState(sfFocused | sfSelected));
        for (TProbe* p : {a, b, c}) {
            if (p != k.Expected) {
                EXPECT_FALSE(p->GetState(sfFocused));
            }
        }
    }
    EXPECT_FALSE(plain->GetState(sfSelected));
    EXPECT_FALSE(off->GetState(sfSelected));
    h.Command(cmQuit);
    h.ExpectFinished();
}

TEST(Group, KeysReachPreProcessFocusedAndPostProcessViewsInThatOrder) {
    TUiHarness h;
    h.MakeBareProgram();
    auto* w = new TWindow(TRect(0, 0, 40, 10), "Phases", 0);
    // The pre- and post-process probes aren't focused; their option alone brings them the keys.
    TProbe* pre = new TProbe(TRect(1, 1, 5, 2), ofPreProcess);
    TProbe* focused = new TProbe(TRect(1, 2, 5, 3));
    TProbe* post = new TProbe(TRect(1, 3, 5, 4), ofPostProcess);
    w->Insert(pre);
    w->Insert(focused);
    w->Insert(post);
    h.Program->DeskTop->Insert(w);
    focused->Select();
    h.StartProgram();

    h.Text("q");
    h.RunUntilIdle();
    EXPECT_EQ(pre->Keys, 1);
    EXPECT_EQ(focused->Keys, 1);
    EXPECT_EQ(post->Keys, 1);

    // A view that handles the key ends the dispatch.
    focused->Eat = true;
    h.Text("w");
    h.RunUntilIdle();
    EXPECT_EQ(pre->Keys, 2);
    EXPECT_EQ(focused->Keys, 2);
    // Still 1, because the focused view consumed the key before the post-process phase.
    EXPECT_EQ(post->Keys, 1);

    pre->Eat = true;
    h.Text("e");
    h.RunUntilIdle();
    EXPECT_EQ(pre->Keys, 3);
    // Still 2: the pre-process view took the key first, which proves that it comes ahead of the
    // focused one.
    EXPECT_EQ(focused->Keys, 2);
    // No cmQuit was sent, so the program is left unfinished here, unlike in the Tab test.
    h.Abandon();
}

TEST(Group, ExecViewReturnsTheEndingCommandAndRestoresTheFocus) {
    // Besides the standard commands, a plain number shows that the result is passed through as it
    // is.
    struct Case {
        uint16_t Command;
    } cases[] = {{cmOK}, {cmCancel}, {cmYes}, {200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command);
        TUiHarness h;
        h.MakeBareProgram();
        auto* below = new TWindow(TRect(0, 0, 40, 10), "Below", 1);
        h.Program->DeskTop->Insert(below);
        // Kept in a unique_ptr because ExecView only borrows the window: it comes back without an
        // owner and is deleted here.
        auto modal = std::make_unique<TWindow>(TRect(5, 2, 30, 8), "Modal", 0);
        auto* probe = new TProbe(TRect(1, 1, 5, 2));
        probe->EndOn = c.Command;
        modal->Insert(probe);
        uint16_t result = 0;
        h.Text("x"); // ignored by the modal view: the loop goes on
        // Queued before Start, because ExecView doesn't return until the modal loop ends and so
        // nothing could be fed in after it.
        h.Command(c.Command);
        h.Start([&] { result = h.Program->DeskTop->ExecView(modal.get()); });
        h.ExpectFinished();
        EXPECT_EQ(result, c.Command);
        EXPECT_EQ(probe->LastKey, KeyCodeOfChar('x'));
        EXPECT_EQ(modal->Owner, nullptr);
        EXPECT_FALSE(modal->GetState(sfModal));
        // The window that was current before the modal one is current and focused again.
        EXPECT_EQ(h.Program->DeskTop->Current, below);
        EXPECT_TRUE(below->GetState(sfFocused));
    }
}

// A modal view waiting for input nobody queued.
void RunModalWithShortScript() {
    TUiHarness h;
    h.MakeBareProgram();
    auto modal = std::make_unique<TWindow>(TRect(5, 2, 30, 8), "Modal", 0);
    // The key doesn't end the modal view and nothing follows it, so the harness has to report a
    // failure rather than wait for ever.
    h.Key('x');
    h.Start([&] { h.Program->DeskTop->ExecView(modal.get()); });
    h.ExpectFinished();
}

// A view shown for a scope leaves the group however the scope ends, and only once.
TEST(Group, AnInsertionEndsWithItsScope) {
    struct Case {
        const char* Name;
        bool Throw;       // the scope unwinds
        bool RemoveEarly; // Remove before the scope ends
        bool MovedAway;   // the view is taken out by someone else first
    } cases[] = {
        {"scope ends", false, false, false},
        {"scope unwinds", true, false, false},
        {"removed early", false, true, false},
        {"taken out by another", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup group(TRect(0, 0, 20, 10));
        auto* other = new TProbe(TRect(0, 0, 5, 5));
        group.Insert(other);
        TGroup elsewhere(TRect(0, 0, 20, 10));
        // The test keeps ownership; being inserted for a scope must not get the view deleted.
        auto box = std::make_unique<TView>(TRect(1, 1, 4, 4));
        try {
            TInsertion shown(group, *box);
            EXPECT_EQ(box->Owner, &group);
            // The newest child stands in front, so First returns it.
            EXPECT_EQ(group.First(), box.get());
            if (c.MovedAway) {
                // By the time the scope ends the view belongs to another group, and the insertion
                // must leave it there.
                group.Remove(box.get());
                elsewhere.Insert(box.get());
            }
            if (c.RemoveEarly) {
                // After this the destructor has nothing left to remove and must not try a second
                // time.
                shown.Remove();
                EXPECT_EQ(box->Owner, nullptr);
            }
            // Thrown inside the try block, so the insertion's destructor runs during unwinding,
            // before the checks below.
            if (c.Throw) throw std::runtime_error("unwind");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(group.Children(), (std::vector<TView*>{other}));
        if (c.MovedAway) {
            EXPECT_EQ(box->Owner, &elsewhere);
            // The view is declared after this group and so destroyed before it; it's taken out
            // while it still exists.
            elsewhere.Remove(box.get());
        } else {
            EXPECT_EQ(box->Owner, nullptr);
        }
    }
}

TEST(Group, ScriptEndingInsideAModalLoopFailsTheTest) {
    // The macro passes only if the statement yields exactly one non-fatal failure containing this
    // text, so ExpectFinished inside it must not add another.
    EXPECT_NONFATAL_FAILURE(RunModalWithShortScript(),
                            "the script ended while a modal loop still waits");
}

TEST(Group, MessageReturnsTheViewThatHandledTheEvent) {
    TUiHarness h;
    h.MakeBareProgram();
    auto* w = new TWindow(TRect(0, 0, 40, 10), "Numbered", 3);
    h.Program->DeskTop->Insert(w);
    // The window handles cmZoom, so it is returned; 250 is handled by no view here and gives null,
    // as does a null receiver.
    EXPECT_EQ(Message(h.Program->DeskTop, evCommand, cmZoom, nullptr), w);
    EXPECT_EQ(Message(h.Program->DeskTop, evCommand, 250, nullptr), nullptr);
    EXPECT_EQ(Message(nullptr, evCommand, cmZoom, nullptr), nullptr);
}

} // namespace

namespace {

// A view that logs each broadcast reaching it, and may take a sibling out of the group or put
// a new one in while the broadcast goes round.
class TBroadcastProbe : public TView {
  public:
    // The log is held by reference and must outlive the probe.
    TBroadcastProbe(std::vector<int>& log, int id) : TView(TRect(0, 0, 1, 1)), Log(log), Id(id) {
        // Adds broadcasts to the kinds of event the view accepts.
        EventMask |= evBroadcast;
    }
    void HandleEvent(TEvent& event) override {
        TView::HandleEvent(event);
        if (event.What != evBroadcast) return;
        Log.push_back(Id);
        // The pointer is cleared as it is read, so a later broadcast can't remove the same view
        // again. Remove doesn't delete the view.
        if (Takes != nullptr) Owner->Remove(std::exchange(Takes, nullptr));
        if (Adds != nullptr) Owner->Insert(std::exchange(Adds, nullptr));
    }
    std::vector<int>& Log;
    int Id;
    TView* Takes = nullptr;
    TView* Adds = nullptr;
};

TEST(Group, BroadcastsGoFrontToBackOverTheChildrenTheyFound) {
    // Few children and many: the order, a child taken out before its turn, one put in late.
    for (int count : {1, 3, 16, 17, 40}) {
        SCOPED_TRACE(count);
        // Declared before the group, so it is destroyed after the probes that refer to it.
        std::vector<int> log;
        TGroup group(TRect(0, 0, 10, 10));
        TBroadcastProbe* back = nullptr;
        TBroadcastProbe* front = nullptr; // the last inserted
        for (int i = 0; i < count; ++i) {
            front = new TBroadcastProbe(log, i);
            if (back == nullptr) back = front;
            group.Insert(front);
        }
        ASSERT_NE(front, nullptr);
        // The front child takes the backmost out and puts a new one in.
        std::unique_ptr<TView> taken;
        // With a single child, front and back are the same view, which would have to take itself
        // out; that case only adds.
        if (count > 1) {
            front->Takes = back;
            // Takes ownership ahead of the broadcast, counting on the front probe to remove the
            // view from the group; otherwise two owners would hold it.
            taken.reset(back);
        }
        // The number 99 must not show up in the log: a child put in during the broadcast isn't
        // visited by it.
        front->Adds = new TBroadcastProbe(log, 99);

        TEvent e;
        e.What = evBroadcast;
        e.Message.Command = cmCommandSetChanged;
        group.HandleEvent(e);

        std::vector<int> expected;
        // The highest number is in front and goes first. With three children 2 and 1 are logged,
        // while 0 is gone before its turn; with one child only 0 is.
        for (int i = count - 1; i >= (count > 1 ? 1 : 0); --i)
            expected.push_back(i);
        EXPECT_EQ(log, expected);
        // One out and one in leaves the count as it was; a lone child gains one and makes two.
        EXPECT_EQ(static_cast<int>(group.Children().size()), count > 1 ? count : 2);
    }
}

} // namespace
