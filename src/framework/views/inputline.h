// TInputLine: a one-line text editor of at most MaxLen bytes (PC character set). Insert mode
// by default (Ins toggles overwrite, shown by a block cursor); Home/End/Left/Right,
// Ctrl-Left/Right by word, Backspace/Del; Shift with the movement keys or a mouse drag
// selects, and typing or deleting replaces the selection; the text scrolls sideways with
// arrow marks at the edges when it does not fit. Its data is the text, NUL-terminated, in
// MaxLen + 1 bytes.
#pragma once

#include <string>

#include "framework/views/view.h"

namespace fw {

class TInputLine : public TView {
  public:
    TInputLine(const TRect& bounds, int maxLen);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t state, bool enable) override;
    const TPalette& GetPalette() const override;
    size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    bool TakesText() const override { return true; }

    // The text (cut to MaxLen); the cursor goes to its end with everything selected.
    void SetText(std::string text);
    const std::string& GetText() const { return Data; }
    void SelectAll(bool enable);
    bool HasSelection() const { return SelStart < SelEnd; }

    std::string Data;
    int MaxLen;
    int CurPos = 0;
    int FirstPos = 0;
    int SelStart = 0;
    int SelEnd = 0;

  private:
    void HandleMouseDown(TEvent& event);
    void HandleKeyDown(TEvent& event);
    bool CanScroll(int delta) const;
    int MouseDelta(const TEvent& event) const;
    int MousePos(const TEvent& event) const;
    void AdjustSelectBlock();
    void DeleteSelect();
    void KeepCursorVisible();
    int PrevWord(int pos) const;
    int NextWord(int pos) const;
    int Len() const { return static_cast<int>(Data.size()); }

    int Anchor = -1;
};

} // namespace fw
