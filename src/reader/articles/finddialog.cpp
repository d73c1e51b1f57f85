/*
 * Runs the phrase dialog modally for one article viewer and acts on its answer. RunFind seeds the
 * input line with the viewer's current phrase, takes the typed text back, and after OK lets the
 * viewer do the searching. A message box appears only when that search fails.
 */
#include "reader/articles/finddialog.h"

#include <memory>

#include "core/search/bodyscan.h"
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
using namespace core;
using namespace fw;

TFindDialog::TFindDialog(const std::string& phrase) : TDialog(TRect(0, 0, 40, 8), "Find") {
    Phrase = new TInputLine(TRect(3, 3, 34, 4), static_cast<int>(MaxPhrase));
    Insert(Phrase);
    History = new THistoryIcon(TRect(34, 3, 37, 4), Phrase, hiFindPhrase);
    Insert(History);
    Insert(new TLabel(TRect(2, 2, 34, 3), "~P~hrase", Phrase));
    Insert(new TButton(TRect(8, 5, 18, 7), "O~K~", cmOK, bfDefault));
    Insert(new TButton(TRect(21, 5, 31, 7), "Cancel", cmCancel, bfNormal));
    Phrase->SetText(phrase);
    Phrase->Select();
}

void RunFind(TProgram& app, TArticleViewer& viewer) {
    if (app.DeskTop == nullptr) return;
    uint16_t command;
    std::string phrase;
    {
        auto dialog = std::make_unique<TFindDialog>(viewer.Find.Phrase());
        command = app.DeskTop->ExecView(dialog.get());
        // Copied while the dialog still owns the input line; the end of this block destroys both.
        phrase = dialog->Phrase->GetText();
    }
    if (command != cmOK) return;
    app.History.HistoryAdd(hiFindPhrase, phrase);
    // The test is on what SearchPhrase makes of the text, so input it reduces to nothing takes the
    // marks away too.
    if (SearchPhrase(phrase).empty()) {
        viewer.SetPhrase({});
        return;
    }
    if (!viewer.FindPhrase(phrase)) MessageBox(app, PhraseNotFoundText, mfInformation | mfOKButton);
}

} // namespace reader
