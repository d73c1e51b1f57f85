// Message boxes: a centred dialog with a text and a row of buttons, run modally on the
// desktop (or a given owner); the result is the command of the button that ended it
// (cmCancel for Esc and the close icon).
#pragma once

#include <cstdint>
#include <string_view>

namespace fw {

class TGroup;
class TProgram;

enum : uint16_t {
    // Kinds (the title).
    mfWarning = 0x0000,
    mfError = 0x0001,
    mfInformation = 0x0002,
    mfConfirmation = 0x0003,
    // Buttons, shown in this order.
    mfYesButton = 0x0100,
    mfNoButton = 0x0200,
    mfOKButton = 0x0400,
    mfCancelButton = 0x0800,
    mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
    mfOKCancel = mfOKButton | mfCancelButton,
};

inline constexpr int MessageBoxWidth = 40;
inline constexpr int MessageBoxHeight = 9;

// On the application's desktop (on the application itself when it has none).
uint16_t MessageBox(TProgram& app, std::string_view text, uint16_t options);
uint16_t MessageBoxIn(TGroup& owner, std::string_view text, uint16_t options);
// The error form: title "Error", one OK button.
uint16_t ErrorBox(TProgram& app, std::string_view text);

} // namespace fw
