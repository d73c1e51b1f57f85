/*
 * Runs the archive's commands and carries out the switch from one open disk to another.
 * RunMagazines shows the list, then hands the chosen disk to OpenMagazine or starts the search
 * once the dialog is gone. OpenMagazine does everything that can fail or be refused first: the
 * range check, the load and the user's consent. Only then does it close windows and replace the
 * catalogue that the archive refers to.
 */
#include "reader/archive/magazines.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/archive/summary.h"
#include "core/catalogue/loader.h"
#include "core/common/runerror.h"
#include "framework/views/desktop.h"
#include "framework/views/msgbox.h"
#include "framework/views/program.h"
#include "reader/archive/archive.h"
#include "reader/archive/archivecommands.h"
#include "reader/archive/archivestats.h"
#include "reader/archive/magazinesdialog.h"
#include "reader/archive/searchall.h"
#include "reader/articles/articlewindow.h"

namespace reader {
using namespace core;
using namespace fw;

namespace {

// The windows are gathered first and removed later by the caller, so the desktop's views are not
// changed while ForEach walks them. The list also gives the count for the confirmation.
std::vector<TArticleWindow*> ArticleWindows(TProgram& app) {
    std::vector<TArticleWindow*> windows;
    if (app.DeskTop != nullptr)
        app.DeskTop->ForEach([&windows](TView* v) {
            if (auto* w = dynamic_cast<TArticleWindow*>(v)) windows.push_back(w);
        });
    return windows;
}

std::string WindowsText(size_t count) {
    return count == 1 ? "the article window" : "the " + std::to_string(count) + " article windows";
}

} // namespace

bool OpenMagazine(TProgram& app, TWindowSlots&, TArchive& archive, size_t index) {
    if (index >= archive.Count()) return false;
    // An empty CurrentDisk equals no index, so the first opening goes on. Choosing the open disk
    // again succeeds without a reload and without closing a window.
    if (archive.CurrentDisk == index) return true;
    const TDisk& disk = archive.Disks()[index];
    const std::string name = BoxName(disk.Name);
    if (!disk.Problem.empty()) {
        ErrorBox(app, name + " " + UnreadableText(disk.Problem) + ".");
        return false;
    }
    // Loaded before anything is closed: a disk that has gone or changed since it was listed
    // leaves the reader as it was.
    TLoadReport report;
    TCatalogue loaded;
    try {
        loaded = LoadCatalogue(disk.Path, report);
    } catch (const TRunError& error) {
        if (error.Code == reHeapExhausted) throw; // heap exhausted stops the program
        ErrorBox(app, name + " " + LoadProblemText(error, disk.Path) + ".");
        return false;
    }
    // With no article windows open the question is skipped. Any answer but OK drops the loaded
    // catalogue and leaves the archive unchanged.
    const std::vector<TArticleWindow*> windows = ArticleWindows(app);
    if (!windows.empty() &&
        MessageBox(app, "Opening " + name + " closes " + WindowsText(windows.size()) + ".",
                   mfConfirmation | mfOKButton | mfCancelButton) != cmOK)
        return false;
    // The windows go while the old catalogue is still in place; the assignment to Current below
    // ends its contents.
    for (TArticleWindow* window : windows) {
        app.DeskTop->Remove(window);
        delete window;
    }
    // The directories are set before the move, so Current receives them together with the
    // catalogue.
    loaded.ArchiveDirectories = archive.Directories();
    archive.Current = std::move(loaded);
    // Set before AfterOpen runs, so that the callback finds Current and CurrentDisk already
    // agreeing.
    archive.CurrentDisk = index;
    if (archive.AfterOpen) archive.AfterOpen(report);
    app.RepaintScreen();
    return true;
}

void RunMagazines(TProgram& app, TWindowSlots& slots, TArchive& archive) {
    if (app.DeskTop == nullptr) return;
    // Summaries from an earlier showing are dropped, so the list shows the disks as they are at
    // this opening.
    archive.Refresh();
    uint16_t command;
    size_t chosen = 0;
    {
        auto dialog = std::make_unique<TMagazinesDialog>(archive);
        command = app.DeskTop->ExecView(dialog.get());
        // The choice is copied out before the block ends and destroys the dialog, so later boxes
        // and windows open without it. A negative focus becomes 0, which OpenMagazine refuses when
        // the archive is empty.
        chosen = static_cast<size_t>(std::max(0, dialog->List->Focused));
    }
    if (command == cmOK) OpenMagazine(app, slots, archive, chosen);
    if (command == cmSearchAllButton) RunSearchAll(app, slots, archive);
}

void RunArchiveCommand(TProgram& app, TWindowSlots& slots, TArchive& archive, uint16_t command) {
    switch (command) {
    case cmMagazines:
        RunMagazines(app, slots, archive);
        break;
    case cmSearchAll:
        RunSearchAll(app, slots, archive);
        break;
    case cmArchiveMiscStats:
    case cmArchiveDeptStats:
    case cmArchiveIssueStats:
    case cmArchiveAuthorStats:
        ShowArchiveStats(app, archive, command);
        break;
    default:
        break;
    }
}

} // namespace reader
