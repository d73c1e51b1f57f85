// The Go to Line dialog of an article window: a line number (with the input history of
// earlier ones), OK and Cancel; and RunGoToLine, which puts that line at the window's top.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/views/dialog.h"

namespace fw {
class THistoryIcon;
class TInputLine;
class TProgram;
} // namespace fw

namespace reader {

class TArticleViewer;

// The line number typed (spaces around it allowed) when it is one of 1..count.
std::optional<int> ParseLineNumber(std::string_view typed, int count);
// What the box says of any other text.
std::string LineNumberRangeText(int count);

class TGoToLineDialog : public fw::TDialog {
  public:
    // Opens with number in the input line, all of it selected, and the focus there; the
    // label names the lines there are.
    TGoToLineDialog(const std::string& number, int count);

    // OK with a text that is no line of the text says so in a box and keeps the dialog open.
    bool Valid(uint16_t command) override;

    fw::TInputLine* Number;
    fw::THistoryIcon* History;
    int Count;
};

// Runs the dialog over the desktop for the viewer's window, opened on its top line's number.
// OK puts the line at the top (as far as the text scrolls) and keeps the number in the
// input history; Cancel changes nothing.
void RunGoToLine(fw::TProgram& app, TArticleViewer& viewer);

} // namespace reader
