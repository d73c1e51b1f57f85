// The Search dialog (the phrase and the fields to search) and the "Nothing Found!" box.
#pragma once

#include "framework/views/dialog.h"

namespace fw {
class TCheckBoxes;
class TInputLine;
class TProgram;
} // namespace fw

namespace reader {

class TSearchDialog : public fw::TDialog {
  public:
    // Opens with an empty phrase, all four fields marked and the focus in the input line.
    TSearchDialog();

    fw::TInputLine* Phrase;
    fw::TCheckBoxes* SearchIn;
};

// Runs the "Nothing Found!" box on the desktop until it is closed.
void ShowNothingFound(fw::TProgram& app);

} // namespace reader
