/*
 * Ties the framework's application to the reader's own commands, palettes and article windows. An
 * event goes through the mouse filter, then through the framework's handler, and a command still
 * left after that is run by its number, either over the catalogue or over the archive. Between
 * events the idle step looks at the desktop afresh and switches commands on or off to match it.
 * The window slots are shared by the searches, the browser, the window list and the archive's
 * commands, so they must outlive the windows on the desktop.
 */
#include "reader/app/readerapp.h"

#include <string>

#include "core/catalogue/catalogue.h"
#include "framework/views/apppalette.h"
#include "framework/views/desktop.h"
#include "framework/views/menubar.h"
#include "framework/views/statusline.h"
#include "reader/app/commands.h"
#include "reader/app/infoboxes.h"
#include "reader/app/mouseoptions.h"
#include "reader/app/options.h"
#include "reader/archive/magazines.h"
#include "reader/articles/articlewindow.h"
#include "reader/articles/lineposition.h"
#include "reader/articles/windowlist.h"
#include "reader/browse/browseindex.h"
#include "reader/search/runsearch.h"
#include "reader/stats/statsreports.h"

using namespace core;

namespace reader {
using namespace fw;

namespace {

TCommandSet WindowArrangeCommands() {
    TCommandSet set;
    set.EnableCmd(cmTile);
    set.EnableCmd(cmCascade);
    return set;
}

TCommandSet ArticleCommands() {
    TCommandSet set;
    set.EnableCmd(cmFind);
    set.EnableCmd(cmGoToLine);
    return set;
}

// Kept apart from ArticleCommands because its condition is narrower: an article window may be in
// front without holding a match.
TCommandSet FindNextCommands() {
    TCommandSet set;
    set.EnableCmd(cmFindNext);
    return set;
}

} // namespace

// The base class is built before the members, so the menu bar is chosen by the archive parameter;
// the Archive member has no value yet at that point.
TReaderApp::TReaderApp(TBackend* backend, const TCatalogue& catalogue, TArchive* archive)
    : TApplication(backend, TProgInit{&TReaderApp::InitStatusLine,
                                      archive != nullptr ? &TReaderApp::InitArchiveMenuBar
                                                         : &TReaderApp::InitMenuBar,
                                      &TProgram::InitDeskTop}),
      Catalogue(catalogue), Archive(archive) {}

// Members are destroyed after this body but before the base class's destructor. A desktop left to
// the base would close its windows when WindowSlots is already gone.
TReaderApp::~TReaderApp() {
    // The article windows give their slots back to WindowSlots: they go while it still exists.
    if (DeskTop != nullptr) Destroy(DeskTop);
    // Code that tests DeskTop for null, as Idle does, must not find the destroyed desktop.
    DeskTop = nullptr;
}

void TReaderApp::GetEvent(TEvent& event) {
    TApplication::GetEvent(event);
    if (event.What == evMouseDown && event.Mouse.Buttons != mbLeftButton) event.What = evNothing;
}

const TPalette& TReaderApp::GetPalette() const {
    return ReaderPalette(AppPalette);
}

const TPalette& ReaderPalette(uint16_t index) {
    // The standard entries and two of the reader's own. 64, a found phrase in an article
    // window: dark on light in every table, so that it also reads as reverse video. 65, the
    // match moved to: bright blue on yellow in colour, reverse and bold without colours;
    // bright white on black in the gray tables, bold without colours.
    auto withMarks = [](const TPalette& standard, char current) {
        std::string entries;
        // Entries count from 1, so the loop includes Size() itself. The two bytes added below
        // become 64 and 65 because a standard table has 63 entries.
        for (int i = 1; i <= standard.Size(); ++i)
            entries += static_cast<char>(standard[i]);
        entries += '\x70';
        entries += current;
        return TPalette(entries.data(), entries.size());
    };
    // The tables are static, built on the first call, so the returned reference stays valid; an
    // index that is neither of the other two gets the colour table.
    static const TPalette color = withMarks(cpAppColor(), '\xE9');
    static const TPalette blackWhite = withMarks(cpAppBlackWhite(), '\x0F');
    static const TPalette monochrome = withMarks(cpAppMonochrome(), '\x0F');
    return index == apBlackWhite ? blackWhite : index == apMonochrome ? monochrome : color;
}

void TReaderApp::HandleEvent(TEvent& event) {
    TApplication::HandleEvent(event);
    // The test is a range, 101 to 118, so a command numbered after cmAuthorStats needs the upper
    // bound moved as well.
    if (event.What == evCommand && event.Message.Command >= cmBrowseIndex &&
        event.Message.Command <= cmAuthorStats) {
        RunReaderCommand(*this, event.Message.Command);
        ClearEvent(event);
    } else if (event.What == evCommand && Archive != nullptr &&
               IsArchiveCommand(event.Message.Command)) {
        RunArchiveCommand(*this, WindowSlots, *Archive, event.Message.Command);
        ClearEvent(event);
    }
}

void TReaderApp::Idle() {
    TApplication::Idle();
    // Working the state out anew on each idle call spares the windows from reporting when they
    // open, close or change places.
    const bool tileable = DeskTop != nullptr && DeskTop->FirstThat([](TView* v) {
        return (v->Options & ofTileable) != 0;
    }) != nullptr;
    if (tileable)
        EnableCommands(WindowArrangeCommands());
    else
        DisableCommands(WindowArrangeCommands());
    // The cast gives null both for an empty desktop and for a front window of another kind, so one
    // test of front covers the two cases.
    const auto* front =
        DeskTop != nullptr ? dynamic_cast<TArticleWindow*>(DeskTop->Current) : nullptr;
    if (front != nullptr)
        EnableCommands(ArticleCommands());
    else
        DisableCommands(ArticleCommands());
    // Called with a null front as well, so that the position can go when no article window is in
    // front.
    if (StatusLine != nullptr) ShowWindowPosition(*StatusLine, front);
    // Find next only where there is a match to move to.
    if (front != nullptr && front->Viewer != nullptr && front->Viewer->HasMatch())
        EnableCommands(FindNextCommands());
    else
        DisableCommands(FindNextCommands());
}

void RunReaderCommand(TReaderApp& app, uint16_t command) {
    const TCatalogue& catalogue = app.Catalogue;
    switch (command) {
    case cmBrowseIndex:
        RunBrowseIndex(app, app.WindowSlots, catalogue);
        break;
    case cmSearch:
        RunPhraseSearch(app, app.WindowSlots, catalogue);
        break;
    case cmAbout:
        ShowAboutBox(app);
        break;
    case cmVideoBW:
    case cmVideoColor:
    case cmVideoBW50:
    case cmVideoColor50:
        ApplyVideoMode(app, VideoModeOf(app, command));
        break;
    case cmSaveOptions:
        SaveOptions(app, catalogue.Directory);
        break;
    case cmRetrieveOptions:
        RetrieveOptions(app, catalogue.Directory);
        break;
    case cmMouseOptions:
        RunMouseOptions(app);
        break;
    case cmHeapInfo:
        ShowHeapBox(app);
        break;
    case cmTile:
        TileWindows(app);
        break;
    case cmCascade:
        CascadeWindows(app);
        break;
    case cmWindowList:
        ShowWindowList(app, app.WindowSlots);
        break;
    case cmDeptStats:
        ShowDeptStats(app, catalogue);
        break;
    case cmMiscStats:
        ShowMiscStats(app, catalogue);
        break;
    case cmIssueStats:
        ShowIssueStats(app, catalogue);
        break;
    case cmAuthorStats:
        ShowAuthorStats(app, catalogue);
        break;
    // Each command from 101 to 118 has a case above. A new one inside the range but without a case
    // would do nothing, and HandleEvent would still clear it.
    default:
        break;
    }
}

// The windows are laid out over the desktop's whole extent; without a desktop nothing happens.
void TileWindows(TProgram& app) {
    if (app.DeskTop != nullptr) app.DeskTop->Tile(app.DeskTop->GetExtent());
}

void CascadeWindows(TProgram& app) {
    if (app.DeskTop != nullptr) app.DeskTop->Cascade(app.DeskTop->GetExtent());
}

} // namespace reader
