#include "reader/articles/articleviewer.h"

#include <algorithm>

#include "core/body/bodyread.h"
#include "framework/base/keys.h"
#include "framework/views/commands.h"
#include "framework/views/drawbuffer.h"
#include "framework/views/program.h"
#include "reader/articles/findcommands.h"
#include "reader/articles/finddialog.h"
#include "reader/articles/gotoline.h"

namespace reader {
using namespace core;
using namespace fw;

TArticleViewer::TArticleViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                               const TBodyRef& body, const TLazyLoad& lazy)
    : TScroller(bounds, hScrollBar, vScrollBar) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    LoadText(body, lazy);
}

void TArticleViewer::LoadText(const TBodyRef& body, const TLazyLoad& lazy) {
    // An unfinished load belongs to the former text; left in place, it would go on decoding into
    // the new one.
    Load.reset();
    // The window keeps the decoded block itself, its lines found in place.
    TBodyText text;
    if (body.Length <= lazy.Threshold) {
        const TBodyOutcome outcome = ReadArticleBody(body, text);
        TakeText(outcome,
                 outcome == BodyOk ? std::make_unique<TLineCollection>(std::move(text)) : nullptr);
        return;
    }
    // A long body: its outcome is known before any text is shown, and the window opens
    // on its first lines while the rest is decoded when the program is idle.
    auto load = std::make_unique<TArticleBodyLoad>();
    const TBodyOutcome outcome = load->Start(body, text, lazy.Chunk);
    if (outcome != BodyOk) {
        TakeText(outcome, nullptr);
        return;
    }
    Text = std::make_unique<TLineCollection>(std::move(text), load->TextSize());
    Load = std::move(load);
    StepSize = lazy.Step;
    if (LoadStep(lazy.First)) {
        // Goes on until at least 513 lines are split or the load ends, whichever comes first.
        while (Text->GetCount() <= MinFirstLines && LoadStep(lazy.Step)) {
        }
    }
    // If the load already ended, TakeText has set the limit. Setting it again here would undo the
    // 0, 0 of a failed body, whose text may hold a message line.
    if (Load != nullptr) SetTextLimit();
}

// Decodes into the block Text itself holds, then splits the lines that have ended so far. Load
// must be set on entry. After a false return Load is null and Text may be another collection, so
// references into the old one must not be kept across a call.
bool TArticleViewer::LoadStep(size_t stored) {
    Load->Step(Text->Block(), stored);
    if (Load->Done()) {
        EndLoad();
        return false;
    }
    Text->SplitEnded(Load->Decoded());
    return true;
}

void TArticleViewer::EndLoad() {
    const TBodyOutcome outcome = Load->Outcome();
    if (outcome == BodyOk) {
        // A body read whole again (its file changed) is split anew.
        if (Load->Reread())
            Text = std::make_unique<TLineCollection>(std::move(Text->Block()));
        else
            Text->SplitLast();
    }
    // Load is cleared before the text is taken, so Loading() is already false when the limit
    // changes and the view is redrawn. On failure the lines shown so far are dropped.
    Load.reset();
    TakeText(outcome, outcome == BodyOk ? std::move(Text) : nullptr);
    DrawView();
}

void TArticleViewer::FinishLoad() {
    // EndLoad clears Load, which ends the loop; with no load pending nothing happens.
    while (Load != nullptr && LoadStep(SIZE_MAX)) {
    }
}

const TLineCollection& TArticleViewer::Lines() {
    FinishLoad();
    return *Text;
}

// On BodyOk the text must not be null; otherwise it is ignored and an empty collection takes its
// place. A bad checksum or damage adds one message line, a failed read none. The limit of 0, 0
// then leaves nothing to scroll, yet Draw still shows the message, because it goes by the line
// count and not by the limit.
void TArticleViewer::TakeText(TBodyOutcome outcome, std::unique_ptr<TLineCollection> text) {
    Text = outcome == BodyOk ? std::move(text) : std::make_unique<TLineCollection>();
    switch (outcome) {
    case BodyOk:
        break;
    case BodyChecksumFailed:
        Text->Append(ChecksumErrorLine);
        break;
    case BodyDamaged:
        Text->Append(DamagedArticleLine);
        break;
    case BodyReadFailed:
        break;
    }
    if (outcome == BodyOk)
        SetTextLimit();
    else
        SetLimit(0, 0);
}

void TArticleViewer::SetTextLimit() {
    // Every character of the longest line can be scrolled into view; a text without lines
    // has nothing to scroll. While the text loads, the lines so far.
    const int limitY = Text->GetCount();
    // A longest line of 60 characters gives a width limit of 80, one of 120 gives 120.
    SetLimit(limitY > 0 ? std::max(MinTextWidth, Text->LongestLength()) : 0, limitY);
}

void TArticleViewer::Draw() {
    if (Size.X <= 0 || Size.Y <= 0) return;
    const uint8_t color = MapColor(1);
    // The rows as one block: the text area is clipped and copied to the screen once.
    const size_t width = static_cast<size_t>(Size.X);
    Block.resize(width * static_cast<size_t>(Size.Y));
    for (int y = 0; y < Size.Y; ++y) {
        // The line's text, then blanks to the right edge.
        TCell* row = Block.data() + static_cast<size_t>(y) * width;
        size_t filled = 0;
        const int line = Delta.Y + y;
        if (line < Text->GetCount()) {
            const std::string_view text = Text->LineAt(line);
            if (static_cast<size_t>(Delta.X) < text.size()) {
                const std::string_view shown = text.substr(static_cast<size_t>(Delta.X), width);
                TextCells(row, shown, color);
                filled = shown.size();
                if (Find.HasPhrase()) DrawMarks(row, line, text, width);
            }
        }
        FillCells(row + filled, static_cast<int>(width - filled), ' ', color);
    }
    WriteBuf(0, 0, Size.X, Size.Y, Block.data());
}

void TArticleViewer::DrawMarks(TCell* row, int line, std::string_view text, size_t width) {
    const auto left = static_cast<size_t>(Delta.X);
    const uint8_t color = MapColor(3);
    const uint8_t current = MapColor(4);
    const bool hasCurrent = line == MatchLine;
    for (const TMatchSpan& span : Find.Spans(line, text, left, left + width))
        for (size_t x = span.Start; x < span.End; ++x)
            row[x - left].Attr =
                hasCurrent && x >= MatchSpan.Start && x < MatchSpan.End ? current : color;
}

const TPalette& TArticleViewer::GetPalette() const {
    static const TPalette p("\x06\x07\x09\x0A");
    return p;
}

void TArticleViewer::HandleEvent(TEvent& event) {
    // No key or click reaches the viewer before its window has finished the load.
    TScroller::HandleEvent(event);
    if (event.What == evBroadcast && event.Message.Command == cmIdleStep) {
        if (Load == nullptr) return;
        const int shown = Text->GetCount();
        // Also the last step counts as work done, so that the program's idle turn comes once
        // more and what tells of the text (the line count) learns its end.
        ClearEvent(event);
        // Rows that had no line yet get theirs.
        if (LoadStep(StepSize) && shown < Delta.Y + Size.Y) DrawView();
        return;
    }
    enum { None, Next, Previous, Dialog, GoToDialog, PageDown, PageUp, Top, End } action = None;
    if (event.What == evKeyDown) {
        const uint16_t key = event.KeyDown.KeyCode;
        const uint8_t ch = event.KeyDown.CharCode();
        if (key == kbF3 || ch == 'n')
            action = Next;
        else if (key == kbShiftF3 || ch == 'N')
            action = Previous;
        else if (key == kbCtrlF || ch == '/')
            action = Dialog;
        else if (key == kbCtrlG)
            action = GoToDialog;
        else if (ch == ' ')
            action = PageDown;
        else if (ch == 'b')
            action = PageUp;
        else if (ch == 'g')
            action = Top;
        else if (ch == 'G')
            action = End;
    } else if (event.What == evCommand) {
        if (event.Message.Command == cmFindNext) action = Next;
        if (event.Message.Command == cmFind) action = Dialog;
        if (event.Message.Command == cmGoToLine) action = GoToDialog;
    }
    if (action == None) return;
    ClearEvent(event);
    // A page is what PgDn moves: the height less the line kept in view.
    const int page = std::max(1, Size.Y - 1);
    switch (action) {
    case Next:
        FindNext();
        break;
    case Previous:
        FindPrevious();
        break;
    case PageDown:
        ScrollTo(Delta.X, Delta.Y + page);
        break;
    case PageUp:
        ScrollTo(Delta.X, Delta.Y - page);
        break;
    case Top:
        ScrollTo(Delta.X, 0);
        break;
    case End:
        ScrollTo(Delta.X, Limit.Y);
        break;
    case GoToDialog:
        if (TProgram* app = Program()) RunGoToLine(*app, *this);
        break;
    default:
        if (TProgram* app = Program()) RunFind(*app, *this);
        break;
    }
}

void TArticleViewer::SetPhrase(std::string_view typed) {
    TArticleFind find;
    find.SetPhrase(typed, Lines());
    TakeFind(std::move(find));
}

// Searches with a separate object, so that a miss leaves Find, MatchLine and the marks untouched.
// An empty phrase has no match lines and returns false too.
bool TArticleViewer::FindPhrase(std::string_view typed) {
    TArticleFind find;
    find.SetPhrase(typed, Lines());
    if (find.MatchLines().empty()) return false;
    TakeFind(std::move(find));
    MoveToMatch(Find.AtOrAfter(Delta.Y));
    return true;
}

void TArticleViewer::TakeFind(TArticleFind find) {
    Find = std::move(find);
    MatchLine = -1;
    MatchSpan = {};
    // F3 is offered only where it can move.
    HelpCtx = HasMatch() ? hcArticlePhrase : uint16_t{hcNoContext};
    DrawView();
}

int TArticleViewer::FindStart() const {
    const bool atBottom = Delta.Y >= Limit.Y - Size.Y;
    if (atBottom && MatchLine > Delta.Y && MatchLine < Delta.Y + Size.Y) return MatchLine;
    return Delta.Y;
}

void TArticleViewer::FindNext() {
    FinishLoad();
    MoveToMatch(Find.After(FindStart()));
}

void TArticleViewer::FindPrevious() {
    FinishLoad();
    MoveToMatch(Find.Before(FindStart()));
}

void TArticleViewer::MoveToFirstMatch() {
    FinishLoad();
    if (Find.MatchLines().empty()) return;
    ShowMatch(Find.MatchLines().front());
}

void TArticleViewer::MoveToMatch(TFindStep step) {
    if (step.Line < 0 || step.Wrapped) {
        if (TProgram* app = Program()) app->Beep();
    }
    if (step.Line < 0) return;
    ShowMatch(step.Line);
}

void TArticleViewer::ShowMatch(int line) {
    MatchLine = line;
    MatchSpan = Find.FirstSpan(line, Text->LineAt(line));
    ScrollTo(ColumnShowing(MatchSpan), line);
    // The current match's look moves also where nothing scrolls.
    DrawView();
}

int TArticleViewer::ColumnShowing(TMatchSpan span) const {
    const auto width = static_cast<size_t>(std::max(1, Size.X));
    const auto left = static_cast<size_t>(Delta.X);
    if (span.End <= width) return 0;
    // Wider than the window: from its start, as much of it as there is room for.
    if (span.End - span.Start > width) return static_cast<int>(span.Start);
    if (span.Start >= left && span.End <= left + width) return Delta.X;
    if (span.Start < left) return static_cast<int>(span.Start);
    return static_cast<int>(span.End - width);
}

void TArticleViewer::GoToLine(int number) {
    FinishLoad();
    ScrollTo(Delta.X, number - 1);
}

void TArticleViewer::SetState(uint16_t state, bool enable) {
    TScroller::SetState(state, enable);
    // Once on the screen, the bars' ranges are brought into line with the stored limit.
    if (enable && (state & (sfExposed | sfVisible | sfActive)) && Exposed())
        SetLimit(Limit.X, Limit.Y);
}

bool TArticleViewer::Valid(uint16_t) {
    return true;
}

} // namespace reader
