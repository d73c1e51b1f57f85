#include "reader/articles/articleviewer.h"

#include <algorithm>

#include "core/body/body.h"
#include "framework/views/drawbuffer.h"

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
            }
        }
        FillCells(row + filled, static_cast<int>(width - filled), ' ', color);
    }
    WriteBuf(0, 0, Size.X, Size.Y, Block.data());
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
