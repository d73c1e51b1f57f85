// THistoryIcon: the small button at the right of an input line that opens the list of the
// strings entered there before (the program's THistory list HistoryId). A click on it, or
// Down in the linked input line, opens the list; Enter or a double click puts the chosen
// string into the input line, Esc leaves it as it was.
#pragma once

#include <cstdint>
#include <string>

#include "framework/views/listviewer.h"
#include "framework/views/window.h"

namespace fw {

class THistory;
class TInputLine;

class THistoryIcon : public TView {
  public:
    THistoryIcon(const TRect& bounds, TInputLine* link, uint8_t historyId);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    // Runs the list over the owner; true when a string was put into the input line.
    bool ChooseFromHistory();

    TInputLine* Link;
    uint8_t HistoryId;
};

// The strings of one history list, most recent first.
class THistoryViewer : public TListViewer {
  public:
    // The history outlives the viewer.
    THistoryViewer(const TRect& bounds, TScrollBar* vScrollBar, const THistory& history,
                   uint8_t historyId);

    std::string GetText(int item, int maxLen) override;

    const THistory& History;
    uint8_t HistoryId;
};

// The window the icon runs: a frame around a THistoryViewer. Ends with cmOK when a string
// is chosen, cmCancel otherwise.
class THistoryWindow : public TWindow {
  public:
    THistoryWindow(const TRect& bounds, const THistory& history, uint8_t historyId);

    void HandleEvent(TEvent& event) override;
    // The focused string (empty when the list is empty).
    std::string Selection();

    THistoryViewer* Viewer;
};

} // namespace fw
