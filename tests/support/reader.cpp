/*
 * Drives the reader application from a test. Requests go in as queued input, and RunUntilIdle then
 * lets the UI thread work until it waits again, after which the test can look at the views. Work
 * that must happen on the UI thread travels as a function: Do stores it in the application and
 * queues the test command, and HandleEvent runs it there. SetUp has to make App before the helpers
 * can use it.
 */
#include "support/reader.h"

#include <algorithm>

#include "core/catalogue/bodyref.h"
#include "core/catalogue/loader.h"
#include "framework/base/keys.h"
#include "framework/views/desktop.h"
#include "reader/app/commands.h"
#include "reader/search/locateddialog.h"
#include "reader/search/searchdialog.h"

using namespace core;
using namespace fw;
using namespace reader;

void TTestReaderApp::HandleEvent(TEvent& event) {
    if (event.What == evCommand && event.Message.Command == cmTestAction) {
        // Moved to a local first: the action may run a modal loop, and a later Do can then store
        // the next action while this one is still running.
        auto action = std::move(Action);
        Action = nullptr;
        ClearEvent(event);
        if (action) action();
        return;
    }
    // Recorded before the base class sees it, so a command that the base class handles and clears
    // still counts for Saw.
    if (event.What == evCommand) Commands.push_back(event.Message.Command);
    TReaderApp::HandleEvent(event);
}

bool TTestReaderApp::Saw(uint16_t command) const {
    return std::find(Commands.begin(), Commands.end(), command) != Commands.end();
}

TReaderFixture::TReaderFixture() = default;

TReaderFixture::~TReaderFixture() = default;

void TReaderFixture::SetUp() {
    App = &H.MakeProgram<TTestReaderApp>(Catalogue);
    H.StartProgram();
}

void TReaderFixture::TearDown() {
    H.CloseDialogsAndQuit();
}

void TReaderFixture::LoadIssue(const std::vector<TArticleSource>& articles) {
    M.WriteIssue("ISSUE1.QWI", articles);
    M.Load();
}

const TArticle& TReaderFixture::Catalogued(const std::string& title) const {
    // Departments and articles are numbered from 1, so both bounds are inclusive. With duplicate
    // titles the first one wins.
    for (int d = 1; d <= Catalogue.Count(); ++d) {
        const TDepartment& dept = Catalogue.Department(d);
        for (int a = 1; a <= dept.Count; ++a)
            if (dept.Article(a).Title == title) return dept.Article(a);
    }
    throw std::runtime_error("no article titled " + title);
}

void TReaderFixture::Do(std::function<void()> action) {
    App->Action = std::move(action);
    H.Command(TTestReaderApp::cmTestAction);
    H.RunUntilIdle();
}

TArticleWindow* TReaderFixture::Open(const TArticle& article) {
    Opened = nullptr;
    // The article is captured by copy: Do also returns when the action stops in a modal loop, and
    // the action may then outlive the caller's object.
    Do([this, article] {
        Opened = TArticleWindow::Open(*App, App->WindowSlots, Catalogue, article);
    });
    return Opened;
}

TArticleWindow* TReaderFixture::OpenTitled(const TArticle& article, const std::string& title) {
    Opened = nullptr;
    Do([this, &article, &title] {
        auto window = std::make_unique<TArticleWindow>(App->WindowSlots, App->DeskTop->GetExtent(),
                                                       Catalogue.OpenedBody(article.Body), title);
        // With slot number 0 the window is not inserted: the unique_ptr deletes it and Opened
        // stays null.
        if (window->SlotNumber != 0)
            Opened = static_cast<TArticleWindow*>(App->InsertWindow(window.release()));
    });
    return Opened;
}

TView* TReaderFixture::FrontView() const {
    return App->DeskTop->Current;
}

TArticleWindow* TReaderFixture::SearchAndRead(const std::string& phrase, const std::string& title,
                                              bool bodyOnly) {
    H.Command(cmSearch);
    H.RunUntilIdle();
    if (Front<TSearchDialog>() == nullptr) return nullptr;
    H.Text(phrase);
    if (bodyOnly)
        for (uint16_t k : {kbAltK, kbAltA, kbAltT})
            H.Key(k);
    H.Key(kbEnter);
    H.RunUntilIdle();
    TLocatedDialog* located = Front<TLocatedDialog>();
    if (located == nullptr) return nullptr;
    // Moves down one hit at a time, letting the list update Focused before it is read again; Range
    // limits the steps.
    for (int i = 0; i < located->List->Range; ++i) {
        if (located->List->GetText(located->List->Focused, 255) == title) break;
        H.Key(kbDown);
        H.RunUntilIdle();
    }
    H.Key(kbEnter);
    H.RunUntilIdle();
    return Front<TArticleWindow>();
}

std::vector<TArticleWindow*> TReaderFixture::ArticleWindows() const {
    std::vector<TArticleWindow*> windows;
    App->DeskTop->ForEach([&windows](TView* v) {
        if (auto* w = dynamic_cast<TArticleWindow*>(v)) windows.push_back(w);
    });
    return windows;
}

std::vector<TView*> TReaderFixture::DeskTopViews() const {
    return App->DeskTop->Children();
}
