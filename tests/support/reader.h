// The reader's application on the memory backend, over a magazine in a fresh temporary
// directory (the catalogue's directory: nothing depends on the current one).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/indexwriter.h"
#include "reader/app/readerapp.h"
#include "reader/articles/articlewindow.h"
#include "support/articles.h"
#include "support/magazine.h"
#include "support/tempdir.h"
#include "support/uiharness.h"

// The reader with the window list and the info boxes wired to their commands, and one more
// command that runs an action of the test on the UI thread; it records every other command
// that reaches it.
class TTestReaderApp : public reader::TReaderApp {
  public:
    using reader::TReaderApp::TReaderApp;
    static constexpr uint16_t cmTestAction = 250;
    void HandleEvent(fw::TEvent& event) override;
    bool Saw(uint16_t command) const;
    std::function<void()> Action;
    std::vector<uint16_t> Commands;
};

class TReaderFixture : public ::testing::Test {
  protected:
    TReaderFixture();
    ~TReaderFixture() override;
    // Starts the reader over the catalogue (as it stands: load the magazine first, or after).
    void SetUp() override;
    // Closes the dialogs still running and quits.
    void TearDown() override;

    // Writes ISSUE1.QWI with these articles and loads a new catalogue from it.
    void LoadIssue(const std::vector<core::TArticleSource>& articles);
    // The catalogued article of this title.
    const core::TArticle& Catalogued(const std::string& title) const;

    // Runs action on the UI thread and lets the program go idle.
    void Do(std::function<void()> action);
    // Opens a window through reader::TArticleWindow::Open; Opened holds the result once it
    // returned.
    reader::TArticleWindow* Open(const core::TArticle& article);
    // Opens the article's body under a title no record could hold, as Open inserts a window.
    reader::TArticleWindow* OpenTitled(const core::TArticle& article, const std::string& title);
    // Runs Search for phrase (in the bodies only, when bodyOnly) and reads the hit of this
    // title from Located Articles; the window in front then, null when it got no further.
    reader::TArticleWindow* SearchAndRead(const std::string& phrase, const std::string& title,
                                          bool bodyOnly = true);
    // The desktop's front view as a T, null when it is none.
    template <class T> T* Front() const { return dynamic_cast<T*>(FrontView()); }
    fw::TView* FrontView() const;
    // The article windows on the desktop, front to back.
    std::vector<reader::TArticleWindow*> ArticleWindows() const;
    // The desktop's child views, back to front (to see that nothing changed).
    std::vector<fw::TView*> DeskTopViews() const;
    // The cell row of the text area (a window covering the desktop: screen row 2 + y).
    std::string ViewerRow(int y) const { return H.Row(2 + y).substr(1, 78); }

    TMagazine M;
    // M's directory and catalogue (the application reads it: it outlives the harness).
    TTempDir& Dir = M.Dir;
    core::TCatalogue& Catalogue = M.Catalogue;
    TUiHarness H;
    TTestReaderApp* App = nullptr;
    reader::TArticleWindow* Opened = nullptr;
};
