/*
 * Counts the catalogue anew for each report and shows the figures in a modal dialog. Three reports
 * hand their title and rows to the shared list dialog, while the fourth builds its own box of
 * three text lines.
 */
#include "reader/stats/statsreports.h"

#include <memory>

#include "core/stats/statcount.h"
#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/dialog.h"
#include "framework/views/program.h"
#include "framework/views/statictext.h"
#include "reader/stats/statreport.h"

namespace reader {
using namespace core;
using namespace fw;

void ShowDeptStats(TProgram& app, const TCatalogue& catalogue) {
    ShowStatReport(app, DeptStatsTitle, CountDepartments(catalogue));
}

void ShowIssueStats(TProgram& app, const TCatalogue& catalogue) {
    ShowStatReport(app, IssueStatsTitle, CountIssues(catalogue));
}

void ShowAuthorStats(TProgram& app, const TCatalogue& catalogue) {
    ShowStatReport(app, AuthorStatsTitle, CountAuthors(catalogue));
}

void ShowMiscStats(TProgram& app, const TCatalogue& catalogue) {
    // Tested before counting, so without a desktop no work is done; the other three count first
    // and leave this test to ShowStatReport.
    if (app.DeskTop == nullptr) return;
    const TMiscTotals totals = CountMisc(catalogue);
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 35, 9), MiscStatsTitle);
    dialog->Insert(new TStaticText(TRect(3, 2, 33, 3), MiscDepartmentsText(totals)));
    dialog->Insert(new TStaticText(TRect(3, 3, 33, 4), MiscArticlesText(totals)));
    dialog->Insert(new TStaticText(TRect(3, 4, 33, 5), MiscBytesText(totals)));
    dialog->Insert(new TButton(TRect(12, 6, 22, 8), "~D~one", cmOK, bfDefault));
    app.DeskTop->ExecView(dialog.get());
}

} // namespace reader
