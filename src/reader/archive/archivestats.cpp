/*
 * Loads every readable disk of the archive into memory, counts over all the catalogues together
 * and shows the report that the command asks for. The catalogues live in one local vector and the
 * counting functions get pointers into it, so nothing outlives the call. Disks that fail are
 * gathered with their reasons and told before the report, which then covers the rest. The disks
 * are loaded afresh on each call; neither the archive's summaries nor its open catalogue is used
 * or changed.
 */
#include "reader/archive/archivestats.h"

#include <memory>
#include <string>
#include <vector>

#include "core/archive/summary.h"
#include "core/catalogue/loader.h"
#include "core/common/runerror.h"
#include "core/stats/statcount.h"
#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/dialog.h"
#include "framework/views/msgbox.h"
#include "framework/views/program.h"
#include "framework/views/statictext.h"
#include "reader/archive/archive.h"
#include "reader/archive/archivecommands.h"
#include "reader/stats/statreport.h"

namespace reader {
using namespace core;
using namespace fw;

namespace {

// The Misc box with the number of magazines counted above the three totals.
void ShowArchiveMisc(TProgram& app, size_t magazines, const TMiscTotals& totals) {
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 35, 10), MiscStatsTitle);
    const std::string lines[] = {"Total Magazines.....: " + PadLeft(std::to_string(magazines), 6),
                                 MiscDepartmentsText(totals), MiscArticlesText(totals),
                                 MiscBytesText(totals)};
    int row = 2;
    // The four lines take rows 2 to 5, which leaves row 6 blank above the button.
    for (const std::string& line : lines) {
        dialog->Insert(new TStaticText(TRect(3, row, 33, row + 1), line));
        ++row;
    }
    dialog->Insert(new TButton(TRect(12, 7, 22, 9), "~D~one", cmOK, bfDefault));
    app.DeskTop->ExecView(dialog.get());
}

// The archive's issue files are labelled DIR/FILE. A label too long for its column keeps its
// end, where the disk and the file are named, behind "..": whole, it pushed the figures out
// of the box.
TStatRowList ShownIssueRows(const TStatRowList& rows) {
    // The labels are cut in a copy made after the counting, so the counts are still made on the
    // full labels.
    TStatRowList shown;
    for (TStatRow row : rows.All()) {
        row.Label = NameEnd(row.Label, StatLabelWidth);
        shown.Insert(std::move(row));
    }
    return shown;
}

} // namespace

void ShowArchiveStats(TProgram& app, TArchive& archive, uint16_t command) {
    if (app.DeskTop == nullptr) return;
    std::vector<TCatalogue> catalogues;
    std::vector<TCountedCatalogue> magazines;
    std::vector<std::string> unloaded;
    // The entries of magazines point at elements of catalogues. Without room reserved for every
    // disk, a push_back could move the elements and leave the earlier pointers dangling.
    catalogues.reserve(archive.Count());
    for (const TDisk& disk : archive.Disks()) {
        if (!disk.Problem.empty()) {
            unloaded.push_back(BoxName(disk.Name) + " " + UnreadableText(disk.Problem));
            continue;
        }
        try {
            // When the load throws, neither vector has grown, so a failed disk leaves no half-made
            // entry to count.
            catalogues.push_back(LoadCatalogue(disk.Path));
            magazines.push_back({&catalogues.back(), ArchiveIssuePrefix(disk.Name)});
        } catch (const TRunError& error) {
            if (error.Code == reHeapExhausted) throw; // heap exhausted stops the program
            unloaded.push_back(BoxName(disk.Name) + " " + LoadProblemText(error, disk.Path));
        }
    }
    // The box gives the number of disks left out but the reason of the first one only: with three
    // failures it says "3 magazines are not counted:" and then names the first in disk order.
    if (!unloaded.empty())
        ErrorBox(app, std::to_string(unloaded.size()) +
                          (unloaded.size() == 1 ? " magazine is" : " magazines are") +
                          " not counted: " + unloaded.front() + ".");
    switch (command) {
    case cmArchiveMiscStats:
        // The number shown is that of the catalogues loaded, not archive.Count(), so it agrees
        // with the totals below it.
        ShowArchiveMisc(app, magazines.size(), CountMisc(magazines));
        break;
    case cmArchiveDeptStats:
        ShowStatReport(app, DeptStatsTitle, CountDepartments(magazines));
        break;
    case cmArchiveIssueStats:
        ShowStatReport(app, IssueStatsTitle, ShownIssueRows(CountIssues(magazines)));
        break;
    case cmArchiveAuthorStats:
        ShowStatReport(app, AuthorStatsTitle, CountAuthors(magazines));
        break;
    default:
        break;
    }
}

} // namespace reader
