#include "reader/articles/articlewindow.h"

#include <memory>

#include "core/catalogue/catalogue.h"
#include "core/common/runerror.h"
#include "framework/views/desktop.h"
#include "framework/views/msgbox.h"
#include "framework/views/program.h"
#include "framework/views/scrollbar.h"
#include "reader/articles/windowslots.h"

namespace reader {
using namespace core;
using namespace fw;

namespace {

TRect DeskTopExtent() {
    return TProgram::DeskTop != nullptr ? TProgram::DeskTop->GetExtent() : TRect(0, 0, 80, 23);
}

} // namespace

TArticleWindow::TArticleWindow(const TBodyRef& body, const std::string& title)
    : TWindow(DeskTopExtent(), title, AllocateWindowSlot(title)) {
    SlotNumber = static_cast<int16_t>(Number);
    if (SlotNumber == 0) return;
    Options |= ofTileable;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
    try {
        Viewer = new TArticleViewer(r, h, v, body);
    } catch (...) {
        // No window comes of it: the slot goes back before the error travels on.
        ReleaseWindowSlot(SlotNumber);
        throw;
    }
    Insert(Viewer);
}

TArticleWindow::~TArticleWindow() {
    ReleaseWindowSlot(SlotNumber);
}

TArticleWindow* TArticleWindow::Open(const TArticle& article) {
    std::unique_ptr<TArticleWindow> window;
    try {
        window = std::make_unique<TArticleWindow>(article.Body, article.Title.str());
    } catch (const TRunError& error) {
        if (error.Code == 203) throw; // heap exhausted stops the program
        ErrorBox("Cannot open " + article.Body.FileName + ": " + RunErrorReason(error) + ".");
        return nullptr;
    }
    if (window->SlotNumber == 0 || TProgram::Application == nullptr) return nullptr;
    return static_cast<TArticleWindow*>(TProgram::Application->InsertWindow(window.release()));
}

} // namespace reader
