/*
 * Lets the user type a line number and scrolls an article window to it. ParseLineNumber is the one
 * test of what counts as a line: the dialog's Valid uses it to refuse a wrong OK, and RunGoToLine
 * uses it again to turn the accepted text into a number. Both work with the same count, taken once
 * before the dialog opens.
 */
#include "reader/articles/gotoline.h"

#include <charconv>
#include <memory>

#include "framework/views/button.h"
#include "framework/views/commands.h"
#include "framework/views/desktop.h"
#include "framework/views/historyicon.h"
#include "framework/views/inputline.h"
#include "framework/views/label.h"
#include "framework/views/msgbox.h"
#include "framework/views/program.h"
#include "reader/articles/articleviewer.h"
#include "reader/articles/findcommands.h"

namespace reader {
using namespace fw;

namespace {
// Digits enough for any line count a window holds.
constexpr int MaxLineDigits = 10;
} // namespace

std::optional<int> ParseLineNumber(std::string_view typed, int count) {
    const size_t first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    // Cuts the spaces off both ends: "  42 " has first = 2 and its last digit at 3, so 3 + 1 - 2 =
    // 2 characters stay.
    typed = typed.substr(first, typed.find_last_not_of(' ') + 1 - first);
    long long number = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), number);
    // The number must fill the whole text, so "12x" and "1 2" fail here, as does a value too large
    // for long long.
    if (error != std::errc() || end != typed.data() + typed.size()) return std::nullopt;
    if (number < 1 || number > count) return std::nullopt;
    return static_cast<int>(number);
}

std::string LineNumberRangeText(int count) {
    if (count < 1) return "This article has no lines.";
    return "Give a line number from 1 to " + std::to_string(count) + ".";
}

TGoToLineDialog::TGoToLineDialog(const std::string& number, int count)
    : TDialog(TRect(0, 0, 40, 8), "Go to Line"), Count(count) {
    Number = new TInputLine(TRect(3, 3, 34, 4), MaxLineDigits);
    Insert(Number);
    History = new THistoryIcon(TRect(34, 3, 37, 4), Number, hiGoToLine);
    Insert(History);
    const std::string range = count > 0 ? ", 1 to " + std::to_string(count) : " (there is none)";
    Insert(new TLabel(TRect(2, 2, 37, 3), "~L~ine number" + range, Number));
    Insert(new TButton(TRect(8, 5, 18, 7), "O~K~", cmOK, bfDefault));
    Insert(new TButton(TRect(21, 5, 31, 7), "Cancel", cmCancel, bfNormal));
    Number->SetText(number);
    Number->Select();
}

bool TGoToLineDialog::Valid(uint16_t command) {
    if (command == cmOK && !ParseLineNumber(Number->GetText(), Count)) {
        if (TProgram* app = Program()) ErrorBox(*app, LineNumberRangeText(Count));
        Number->Select();
        return false;
    }
    return TDialog::Valid(command);
}

void RunGoToLine(TProgram& app, TArticleViewer& viewer) {
    if (app.DeskTop == nullptr) return;
    // The whole text is there before its lines are counted.
    viewer.FinishLoad();
    const int count = viewer.LineCount();
    uint16_t command;
    std::string typed;
    {
        // Delta.Y counts from 0 and the user from 1: a window scrolled to Delta.Y 41 opens the
        // dialog on 42.
        const int top = count > 0 ? viewer.Delta.Y + 1 : 0;
        auto dialog =
            std::make_unique<TGoToLineDialog>(count > 0 ? std::to_string(top) : "", count);
        command = app.DeskTop->ExecView(dialog.get());
        // Read here because the input line is destroyed with the dialog at the end of this block.
        typed = dialog->Number->GetText();
    }
    if (command != cmOK) return;
    const std::optional<int> number = ParseLineNumber(typed, count);
    if (!number) return;
    // The parsed number goes into the history, so " 007" is kept as "7".
    app.History.HistoryAdd(hiGoToLine, std::to_string(*number));
    viewer.GoToLine(*number);
}

} // namespace reader
