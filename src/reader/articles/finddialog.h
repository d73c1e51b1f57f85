// The Find dialog of an article window: a phrase (with the input history of earlier ones),
// OK and Cancel; and RunFind, which moves the window to the phrase or says it is not there.
#pragma once

#include <string>

#include "framework/views/dialog.h"

namespace fw {
class THistoryIcon;
class TInputLine;
class TProgram;
} // namespace fw

namespace reader {

class TArticleViewer;

inline constexpr char PhraseNotFoundText[] = "Phrase not found.";

class TFindDialog : public fw::TDialog {
  public:
    // Opens with phrase in the input line, all of it selected, and the focus there.
    explicit TFindDialog(const std::string& phrase);

    fw::TInputLine* Phrase;
    fw::THistoryIcon* History;
};

// Runs the dialog over the desktop for the viewer's window. OK with a phrase the article
// holds moves to its first match at or after the top line and marks them all; a phrase it
// does not hold shows "Phrase not found." and changes nothing; OK with an empty phrase takes
// the marks away. Every phrase OK'd goes into the input history.
void RunFind(fw::TProgram& app, TArticleViewer& viewer);

} // namespace reader
