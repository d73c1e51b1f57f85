// TArticleViewer: the scroller inside an article window. It reads the article's body once,
// when it is built, keeps the text as lines and draws the part its scroll offset shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/body/bodyread.h"
#include "core/catalogue/bodyref.h"
#include "framework/views/scroller.h"
#include "reader/articles/articlefind.h"
#include "reader/articles/linecollection.h"

namespace reader {

// Narrowest text area the sideways scroll range is measured against.
inline constexpr int MinTextWidth = 80;

inline constexpr char ChecksumErrorLine[] = "Checksum error while reading article";
inline constexpr char DamagedArticleLine[] = "This article is damaged and cannot be shown";

// How a long body is read: one stored longer than Threshold bytes is measured first (its
// outcome and size), its first part is decoded before the window is shown, and the rest a
// step at a time while the program is idle. Sizes are of stored bytes.
struct TLazyLoad {
    size_t Threshold = size_t{1} << 20;
    size_t First = size_t{256} << 10;
    size_t Step = size_t{1} << 20;
    size_t Chunk = core::StreamChunk;
};

// Lines decoded before the first frame unless the text ends sooner: more than any screen
// shows, so the bars look as they will with the whole text.
inline constexpr int MinFirstLines = 512;

class TArticleViewer : public fw::TScroller {
  public:
    // Throws TRunError when the data file cannot be opened or read (nothing is kept then).
    TArticleViewer(const fw::TRect& bounds, fw::TScrollBar* hScrollBar, fw::TScrollBar* vScrollBar,
                   const core::TBodyRef& body, const TLazyLoad& lazy = {});

    // Fills the lines from the body and sets the scroll limit; a long body's lines are
    // partly there until the load finishes.
    void LoadText(const core::TBodyRef& body, const TLazyLoad& lazy = {});
    // Whether part of the text is still to be decoded.
    bool Loading() const { return Load != nullptr; }
    // Decodes the rest of the text now and sets the scroll limit to the whole text.
    void FinishLoad();
    // Every line of the text (the load is finished first).
    const TLineCollection& Lines();

    void Draw() override;
    // n or F3 and N or Shift-F3 move between matches, / or Ctrl-F opens the Find dialog,
    // Ctrl-G the Go to Line dialog; cmFind, cmFindNext and cmGoToLine do the same. Space and
    // b page down and up, g and G go to the top and the end.
    void HandleEvent(fw::TEvent& event) override;
    // Colour 3 marks the matches of the phrase, colour 4 the match moved to.
    const fw::TPalette& GetPalette() const override;
    void SetState(uint16_t state, bool enable) override;
    bool Valid(uint16_t command) override;

    // Takes the phrase (as typed; empty: none) and marks its matches; nothing moves.
    void SetPhrase(std::string_view typed);
    // Sets the phrase and moves to its first match at or after the top line; false, with
    // the phrase and the position as they were, when the article holds no match.
    bool FindPhrase(std::string_view typed);
    // The next match below the top line, the previous one above it; past the end they start
    // again at the other end and the bell sounds, as it does when there is no match.
    void FindNext();
    void FindPrevious();
    // The first line holding a match to the top (as far as the text scrolls), quietly.
    void MoveToFirstMatch();
    // Whether the text holds a match of the phrase.
    bool HasMatch() const { return !Find.MatchLines().empty(); }
    // The match moved to last: its line (-1: none) and its cells there.
    int CurrentLine() const { return MatchLine; }
    core::TMatchSpan CurrentSpan() const { return MatchSpan; }

    // Line number (from 1) to the top, as far as the text scrolls; the column stays.
    void GoToLine(int number);
    // The number of lines (of the text so far while it loads).
    int LineCount() const { return Text->GetCount(); }

    TArticleFind Find;

  private:
    // One step of the load; false once it has ended.
    bool LoadStep(size_t stored);
    void EndLoad();
    // Keeps the lines of this outcome (the text's on BodyOk) and sets the scroll limit.
    void TakeText(core::TBodyOutcome outcome, std::unique_ptr<TLineCollection> text);
    void SetTextLimit();
    void TakeFind(TArticleFind find);
    void MoveToMatch(TFindStep step);
    // Makes the match of this line the current one, its line to the top and the whole of it
    // in view sideways.
    void ShowMatch(int line);
    // The column to show from so that the cells [start, end) are in view: as few columns
    // from the present one as will do, the first when they fit there.
    int ColumnShowing(core::TMatchSpan span) const;
    // The line the next move starts from: the top line, or the match moved to last when the
    // text could not scroll it up to the top.
    int FindStart() const;
    void DrawMarks(fw::TCell* row, int line, std::string_view text, size_t width);

    std::unique_ptr<TLineCollection> Text;
    std::unique_ptr<core::TArticleBodyLoad> Load; // while a long body is decoded
    size_t StepSize = 0;
    std::vector<fw::TCell> Block; // the text area's rows, composed for one write
    int MatchLine = -1;           // the line of the match moved to last
    core::TMatchSpan MatchSpan;   // its cells there
};

} // namespace reader
