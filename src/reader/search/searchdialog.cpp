/*
 * Builds the dialog that asks for a phrase and the fields to search, and the box shown when a
 * search finds nothing. The first is only built here, and its caller runs it and reads its public
 * controls; the second is run modally and destroyed before its function returns.
 */
#include "reader/search/searchdialog.h"

#include <memory>

#include "core/search/bodyscan.h"
#include "core/search/phrasesearch.h"
#include "framework/views/button.h"
#include "framework/views/checkboxes.h"
#include "framework/views/commands.h"
#include "framework/views/desktop.h"
#include "framework/views/inputline.h"
#include "framework/views/label.h"
#include "framework/views/program.h"
#include "framework/views/statictext.h"

namespace reader {
using namespace core;
using namespace fw;

TSearchDialog::TSearchDialog() : TDialog(TRect(0, 0, 33, 14), "Search for phrase") {
    Phrase = new TInputLine(TRect(3, 3, 30, 4), static_cast<int>(MaxPhrase));
    Insert(Phrase);
    // The label is given the input line it belongs to, so the line has to exist first.
    Insert(new TLabel(TRect(3, 2, 30, 3), "Search Phrase", Phrase));
    SearchIn = new TCheckBoxes(
        TRect(3, 6, 30, 10), {"~K~eywords", "~A~uthor Name", "Article ~T~itle", "Article ~B~ody"});
    SearchIn->Value = siAll;
    Insert(SearchIn);
    Insert(new TLabel(TRect(3, 5, 30, 6), "Search in", SearchIn));
    Insert(new TButton(TRect(5, 11, 15, 13), "~O~k", cmOK, bfDefault));
    Insert(new TButton(TRect(18, 11, 28, 13), "~C~ancel", cmCancel, bfNormal));
    Phrase->Select();
}

void ShowNothingFound(TProgram& app) {
    if (app.DeskTop == nullptr) return;
    auto box = std::make_unique<TDialog>(TRect(0, 0, 40, 10), "Nothing Found!");
    box->Insert(new TStaticText(TRect(1, 1, 39, 6),
                                "\r\r\x03No Items were found by the search operation."));
    box->Insert(new TButton(TRect(15, 7, 25, 9), "O~K", cmOK, bfDefault));
    // Moves the focus after both views are in, so the button can receive it.
    box->SelectNext(true);
    app.DeskTop->ExecView(box.get());
}

} // namespace reader
