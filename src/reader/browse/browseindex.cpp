/*
 * Runs the Browse Index dialog and then acts on the article left selected in it. The dialog's
 * panes write to a TSelection that lives outside the dialog, and ActOnSelection reads it together
 * with the ending command once the dialog is gone.
 */
#include "reader/browse/browseindex.h"

#include <memory>

#include "build_settings.h"
#include "core/catalogue/catalogue.h"
#include "framework/views/desktop.h"
#include "framework/views/program.h"
#include "reader/articles/articlewindow.h"
#include "reader/articles/extract.h"
#include "reader/browse/browsecommands.h"
#include "reader/browse/browsedialog.h"
#include "reader/browse/selection.h"

namespace reader {
using namespace core;
using namespace fw;

void RunBrowseIndex(TProgram& app, TWindowSlots& slots, const TCatalogue& catalogue) {
    if (app.DeskTop == nullptr) return;
    // A refused dialog is destroyed by the check, which frees the tree with it.
    TSelection selection(catalogue);
    TView* checked = ValidView(new TBrowseDialog(BuildDepartmentTree(catalogue), selection));
    if (checked == nullptr) return;
    uint16_t command;
    {
        // The block destroys the dialog, and its tree with it, before anything is opened or
        // extracted. The selection stays usable because it holds only numbers and the catalogue
        // reference, no tree nodes.
        std::unique_ptr<TBrowseDialog> dialog(static_cast<TBrowseDialog*>(checked));
        command = app.DeskTop->ExecView(dialog.get());
    }
    ActOnSelection(app, slots, command, selection);
}

void ActOnSelection(TProgram& app, TWindowSlots& slots, uint16_t command,
                    const TSelection& selection) {
    // Must come before SelectedEntry, which may be asked only for a catalogued pair; with nothing
    // selected both numbers are 0.
    if (!selection.HasArticle()) return;
    const TArticle& a = selection.SelectedEntry();
    if (command == cmOK) {
        TArticleWindow::Open(app, slots, selection.Catalogue, a);
    } else if (command == cmExtract) {
        ExtractArticle(app, selection.Catalogue, a.Body, a.Title.str(), a.Author.str(), NoticeLine);
    }
}

} // namespace reader
