#include "reader/articles/articleviewer.h"

#include <algorithm>

#include "core/body/body.h"
#include "framework/base/keys.h"
#include "framework/views/drawbuffer.h"
#include "framework/views/program.h"
#include "reader/articles/findcommands.h"
#include "reader/articles/finddialog.h"

namespace reader {
using namespace core;
using namespace fw;

TArticleViewer::TArticleViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                               const TBodyRef& body)
    : TScroller(bounds, hScrollBar, vScrollBar) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    LoadText(body);
}

void TArticleViewer::LoadText(const TBodyRef& body) {
    // The window keeps the decoded block itself, its lines found in place.
    TBodyText text;
    const TBodyOutcome outcome = ReadArticleBody(body, text);
    auto lines = outcome == BodyOk ? std::make_unique<TLineCollection>(std::move(text))
                                   : std::make_unique<TLineCollection>();
    int limitX = 0, limitY = 0;
    switch (outcome) {
    case BodyOk:
        // Every character of the longest line can be scrolled into view; a text without
        // lines has nothing to scroll.
        limitY = lines->GetCount();
        limitX = limitY > 0 ? std::max(MinTextWidth, lines->LongestLength()) : 0;
        break;
    case BodyChecksumFailed:
        lines->Append(ChecksumErrorLine);
        break;
    case BodyDamaged:
        lines->Append(DamagedArticleLine);
        break;
    case BodyReadFailed:
        break;
    }
    Lines = std::move(lines);
    SetLimit(limitX, limitY);
}

void TArticleViewer::Draw() {
    if (Size.X <= 0 || Size.Y <= 0) return;
    const uint8_t color = MapColor(1);
    const uint8_t markColor = Find.HasPhrase() ? MapColor(3) : color;
    // The rows as one block: the text area is clipped and copied to the screen once.
    const size_t width = static_cast<size_t>(Size.X);
    Block.resize(width * static_cast<size_t>(Size.Y));
    for (int y = 0; y < Size.Y; ++y) {
        // The line's text, then blanks to the right edge.
        TCell* row = Block.data() + static_cast<size_t>(y) * width;
        size_t filled = 0;
        const int line = Delta.Y + y;
        if (Lines != nullptr && line < Lines->GetCount()) {
            const std::string_view text = Lines->LineAt(line);
            if (static_cast<size_t>(Delta.X) < text.size()) {
                const std::string_view shown = text.substr(static_cast<size_t>(Delta.X), width);
                TextCells(row, shown, color);
                filled = shown.size();
                if (Find.HasPhrase()) DrawMarks(row, line, text, width, markColor);
            }
        }
        FillCells(row + filled, static_cast<int>(width - filled), ' ', color);
    }
    WriteBuf(0, 0, Size.X, Size.Y, Block.data());
}

void TArticleViewer::DrawMarks(TCell* row, int line, std::string_view text, size_t width,
                               uint8_t color) {
    const auto left = static_cast<size_t>(Delta.X);
    for (const TMatchSpan& span : Find.Spans(line, text, left, left + width))
        for (size_t x = span.Start; x < span.End; ++x)
            row[x - left].Attr = color;
}

const TPalette& TArticleViewer::GetPalette() const {
    static const TPalette p("\x06\x07\x09");
    return p;
}

void TArticleViewer::HandleEvent(TEvent& event) {
    TScroller::HandleEvent(event);
    enum { None, Next, Previous, Dialog } action = None;
    if (event.What == evKeyDown) {
        const uint16_t key = event.KeyDown.KeyCode;
        const uint8_t ch = event.KeyDown.CharCode();
        if (key == kbF3 || ch == 'n')
            action = Next;
        else if (key == kbShiftF3 || ch == 'N')
            action = Previous;
        else if (key == kbCtrlF || ch == '/')
            action = Dialog;
    } else if (event.What == evCommand) {
        if (event.Message.Command == cmFindNext) action = Next;
        if (event.Message.Command == cmFind) action = Dialog;
    }
    if (action == None) return;
    ClearEvent(event);
    switch (action) {
    case Next:
        FindNext();
        break;
    case Previous:
        FindPrevious();
        break;
    default:
        if (TProgram* app = Program()) RunFind(*app, *this);
        break;
    }
}

void TArticleViewer::SetPhrase(std::string_view typed) {
    TArticleFind find;
    if (Lines != nullptr) find.SetPhrase(typed, *Lines);
    TakeFind(std::move(find));
}

bool TArticleViewer::FindPhrase(std::string_view typed) {
    if (Lines == nullptr) return false;
    TArticleFind find;
    find.SetPhrase(typed, *Lines);
    if (find.MatchLines().empty()) return false;
    TakeFind(std::move(find));
    MoveToMatch(Find.AtOrAfter(Delta.Y));
    return true;
}

void TArticleViewer::TakeFind(TArticleFind find) {
    Find = std::move(find);
    MatchLine = -1;
    HelpCtx = Find.HasPhrase() ? hcArticlePhrase : uint16_t{hcNoContext};
    DrawView();
}

int TArticleViewer::FindStart() const {
    const bool atBottom = Delta.Y >= Limit.Y - Size.Y;
    if (atBottom && MatchLine > Delta.Y && MatchLine < Delta.Y + Size.Y) return MatchLine;
    return Delta.Y;
}

void TArticleViewer::FindNext() {
    MoveToMatch(Find.After(FindStart()));
}

void TArticleViewer::FindPrevious() {
    MoveToMatch(Find.Before(FindStart()));
}

void TArticleViewer::MoveToFirstMatch() {
    if (Find.MatchLines().empty()) return;
    MatchLine = Find.MatchLines().front();
    ScrollTo(Delta.X, MatchLine);
}

void TArticleViewer::MoveToMatch(TFindStep step) {
    if (step.Line < 0 || step.Wrapped) {
        if (TProgram* app = Program()) app->Beep();
    }
    if (step.Line < 0) return;
    MatchLine = step.Line;
    ScrollTo(Delta.X, step.Line);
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
