#include "reader/app/readerapp.h"

#include <new>

#include "framework/views/desktop.h"
#include "framework/views/menubar.h"
#include "framework/views/statusline.h"
#include "reader/app/commands.h"
#include "reader/app/infoboxes.h"
#include "reader/app/mouseoptions.h"
#include "reader/app/options.h"
#include "reader/articles/windowlist.h"
#include "reader/browse/browseindex.h"
#include "reader/search/runsearch.h"
#include "reader/stats/statsreports.h"

namespace reader {
using namespace fw;

namespace {

alignas(TReaderApp) unsigned char ReaderAppStorage[sizeof(TReaderApp)];
TReaderApp* TheReaderApp = nullptr;

TCommandSet WindowArrangeCommands() {
    TCommandSet set;
    set.EnableCmd(cmTile);
    set.EnableCmd(cmCascade);
    return set;
}

} // namespace

TReaderApp::TReaderApp(const TCatalogue& catalogue)
    : TApplication(
          TProgInit{&TReaderApp::InitStatusLine, &TReaderApp::InitMenuBar, &TProgram::InitDeskTop}),
      Catalogue(catalogue) {}

void TReaderApp::GetEvent(TEvent& event) {
    TApplication::GetEvent(event);
    if (event.What == evMouseDown && event.Mouse.Buttons != mbLeftButton) event.What = evNothing;
}

const TPalette& TReaderApp::GetPalette() const {
    return StandardAppPalette(AppPalette);
}

void TReaderApp::HandleEvent(TEvent& event) {
    TApplication::HandleEvent(event);
    if (event.What == evCommand && event.Message.Command >= cmBrowseIndex &&
        event.Message.Command <= cmAuthorStats) {
        RunReaderCommand(event.Message.Command, Catalogue);
        ClearEvent(event);
    }
}

void TReaderApp::Idle() {
    TApplication::Idle();
    const bool tileable = DeskTop != nullptr && DeskTop->FirstThat([](TView* v) {
        return (v->Options & ofTileable) != 0;
    }) != nullptr;
    if (tileable)
        EnableCommands(WindowArrangeCommands());
    else
        DisableCommands(WindowArrangeCommands());
}

void RunReaderCommand(uint16_t command, const TCatalogue& catalogue) {
    switch (command) {
    case cmBrowseIndex:
        RunBrowseIndex(catalogue);
        break;
    case cmSearch:
        RunPhraseSearch(catalogue);
        break;
    case cmAbout:
        ShowAboutBox();
        break;
    case cmVideoBW:
    case cmVideoColor:
    case cmVideoBW50:
    case cmVideoColor50:
        ApplyVideoMode(VideoModeOf(command));
        break;
    case cmSaveOptions:
        SaveOptions();
        break;
    case cmRetrieveOptions:
        RetrieveOptions();
        break;
    case cmMouseOptions:
        RunMouseOptions();
        break;
    case cmHeapInfo:
        ShowHeapBox();
        break;
    case cmTile:
        TileWindows();
        break;
    case cmCascade:
        CascadeWindows();
        break;
    case cmWindowList:
        ShowWindowList();
        break;
    case cmDeptStats:
        ShowDeptStats(catalogue);
        break;
    case cmMiscStats:
        ShowMiscStats(catalogue);
        break;
    case cmIssueStats:
        ShowIssueStats(catalogue);
        break;
    case cmAuthorStats:
        ShowAuthorStats(catalogue);
        break;
    default:
        break;
    }
}

void TileWindows() {
    if (TProgram::DeskTop != nullptr) TProgram::DeskTop->Tile(TProgram::DeskTop->GetExtent());
}

void CascadeWindows() {
    if (TProgram::DeskTop != nullptr) TProgram::DeskTop->Cascade(TProgram::DeskTop->GetExtent());
}

TReaderApp& ReaderApp() {
    return *TheReaderApp;
}

void ConstructReaderApp(const TCatalogue& catalogue) {
    TheReaderApp = new (ReaderAppStorage) TReaderApp(catalogue);
}

void DestroyReaderApp() {
    if (TheReaderApp == nullptr) return;
    TheReaderApp->~TReaderApp();
    TheReaderApp = nullptr;
}

} // namespace reader
