/*
 * Turns statistics rows into strings and shows them in a scrolling list that runs modally until it
 * is closed; without a desktop it does nothing.
 */
#include "reader/stats/statreport.h"

#include <memory>

#include "framework/views/button.h"
#include "framework/views/collection.h"
#include "framework/views/desktop.h"
#include "framework/views/dialog.h"
#include "framework/views/listbox.h"
#include "framework/views/program.h"
#include "framework/views/scrollbar.h"

using namespace core;

namespace reader {
using namespace fw;

void ShowStatReport(TProgram& app, const std::string& title, TStatRowList rows) {
    if (app.DeskTop == nullptr) return;
    TCollection<std::string> texts(5, 5);
    for (const TStatRow& row : rows.All())
        texts.Insert(new std::string(row.Text()));

    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 75, 11), title);
    dialog->Insert(new TButton(TRect(32, 8, 42, 10), "~D~one", cmOK, bfDefault));
    auto* bar = new TScrollBar(TRect(70, 2, 71, 7));
    dialog->Insert(bar);
    // Inserted last, the list holds the focus when the dialog opens.
    auto* list = new TListBox(TRect(3, 2, 70, 7), 1, bar);
    dialog->Insert(list);
    list->NewList(&texts);
    app.DeskTop->ExecView(dialog.get());
    // The list was pointed at texts, a local of this function, so it is detached before either is
    // destroyed. The dialog, declared later, goes first.
    list->NewList(nullptr);
}

} // namespace reader
