/*
 * Builds a dialog from a text and option flags, runs it modally and returns the command that ended
 * it. MessageBoxIn does the work, sizing the box to the text and adding a centred row of buttons.
 * MessageBox picks the owner, and ErrorBox fixes the options.
 */
#include "framework/views/msgbox.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/dialog.h"
#include "framework/views/program.h"
#include "framework/views/statictext.h"

namespace fw {

namespace {
// Indexed by the low two option bits, so the order must follow the values of mfWarning to
// mfConfirmation.
constexpr const char* Titles[4] = {"Warning", "Error", "Information", "Confirm"};
struct TButtonKind {
    uint16_t Flag;
    const char* Name;
    uint16_t Command;
};
// The table order is the order of the buttons from left to right, whatever the flag values.
constexpr TButtonKind Kinds[4] = {{mfYesButton, "~Y~es", cmYes},
                                  {mfNoButton, "~N~o", cmNo},
                                  {mfOKButton, "O~K~", cmOK},
                                  {mfCancelButton, "Cancel", cmCancel}};
constexpr int ButtonWidth = 10, ButtonGap = 2;

} // namespace

uint16_t MessageBoxIn(TGroup& owner, std::string_view text, uint16_t options) {
    // The standard 40 x 9 box; wider, then taller, when the text needs more than its 3 rows.
    const TPoint size = FitTextBox(text, {MessageBoxWidth, MessageBoxHeight}, 5, 6, owner.Size);
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, size.X, size.Y), Titles[options & 0x3]);
    dialog->Insert(
        new TStaticText(TRect(3, 2, dialog->Size.X - 2, dialog->Size.Y - 3), std::string(text)));
    std::vector<TButton*> buttons;
    for (const TButtonKind& k : Kinds)
        if (options & k.Flag)
            buttons.push_back(
                new TButton(TRect(0, 0, ButtonWidth, 2), k.Name, k.Command, bfNormal));
    const int n = static_cast<int>(buttons.size());
    // Three buttons take 3 * 10 + 2 * 2 = 34 columns; in a box 40 wide they start at 3, 15 and 27.
    int x = (dialog->Size.X - (n * ButtonWidth + (n - 1) * ButtonGap)) / 2;
    for (TButton* b : buttons) {
        dialog->Insert(b);
        b->MoveTo(x, dialog->Size.Y - 3);
        x += ButtonWidth + ButtonGap;
    }
    dialog->SelectNext(true);
    return owner.ExecView(dialog.get());
}

uint16_t MessageBox(TProgram& app, std::string_view text, uint16_t options) {
    TGroup* owner = app.DeskTop;
    // Without a desktop the program itself, also a group, runs the box.
    if (owner == nullptr) owner = &app;
    return MessageBoxIn(*owner, text, options);
}

uint16_t ErrorBox(TProgram& app, std::string_view text) {
    return MessageBox(app, text, mfError | mfOKButton);
}

} // namespace fw
