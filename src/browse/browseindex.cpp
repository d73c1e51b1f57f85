/*
 * Runs the browse dialog modally, then opens or extracts the chosen article. The choice comes back
 * through SelectedDepartment and SelectedArticle, not the dialog, which is already destroyed when
 * they are read.
 */
#include "browse/browseindex.h"

#include <memory>

#include "articles/articlewindow.h"
#include "articles/extract.h"
#include "browse/browsedialog.h"
#include "browse/selection.h"
#include "build_settings.h"
#include "catalogue/catalogue.h"
#include "framework/desktop.h"
#include "framework/program.h"

void RunBrowseIndex() {
    if (TProgram::DeskTop == nullptr) return;
    // A refused dialog is destroyed by the check, which frees the tree with it.
    TView* checked = ValidView(new TBrowseDialog(BuildDepartmentTree()));
    if (checked == nullptr) return;
    uint16_t command;
    {
        std::unique_ptr<TBrowseDialog> dialog(static_cast<TBrowseDialog*>(checked));
        command = TProgram::DeskTop->ExecView(dialog.get());
    }
    // Numbers start at 1, so a selection still at 0 stops here before Department is asked for it.
    if (!IsCatalogued(SelectedDepartment, SelectedArticle)) return;
    const TArticle& a = Department(SelectedDepartment).Article(SelectedArticle);
    if (command == cmOK) {
        TArticleWindow::Open(a);
    } else if (command == cmExtract) {
        ExtractArticle(a.FileName, a.Offset, a.Length, a.Packed, a.Scrambled, a.Title, a.Author,
                       a.Checksum, a.HasChecksum, NoticeLine);
    }
}
