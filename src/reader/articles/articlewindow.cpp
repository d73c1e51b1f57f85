/*
 * Shows an article in a desktop window whose life is tied to a numbered slot. Open resolves the
 * body, builds the window and gives it to the program; failures end in an error box or a beep and
 * a null result. The constructor takes the slot before any text is read, so a full table costs no
 * file access. The viewer reads the body while it is being built, and HandleEvent completes a
 * partial load before input is acted on.
 */
#include "reader/articles/articlewindow.h"

#include <memory>

#include "core/catalogue/catalogue.h"
#include "core/common/runerror.h"
#include "framework/views/desktop.h"
#include "framework/views/msgbox.h"
#include "framework/views/program.h"
#include "framework/views/scrollbar.h"

namespace reader {
using namespace core;
using namespace fw;

namespace {

TRect DeskTopExtent(const TProgram& app) {
    return app.DeskTop != nullptr ? app.DeskTop->GetExtent() : TRect(0, 0, 80, 23);
}

} // namespace

// The base is built before the member Slots is set, so the slot is taken through the parameter.
TArticleWindow::TArticleWindow(TWindowSlots& slots, const TRect& bounds, const TBodyRef& body,
                               const std::string& title, const TLazyLoad& lazy)
    : TWindow(bounds, title, slots.AllocateWindowSlot(title)), Slots(slots) {
    SlotNumber = static_cast<int16_t>(Number);
    if (SlotNumber == 0) return;
    Options |= ofTileable;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
    // A constructor that throws never has its own destructor run, so ~TArticleWindow would not
    // give the slot back.
    try {
        Viewer = new TArticleViewer(r, h, v, body, lazy);
    } catch (...) {
        // No window comes of it: the slot goes back before the error travels on.
        Slots.ReleaseWindowSlot(SlotNumber);
        throw;
    }
    Insert(Viewer);
}

TArticleWindow::~TArticleWindow() {
    Slots.ReleaseWindowSlot(SlotNumber);
}

void TArticleWindow::HandleEvent(TEvent& event) {
    // Before the inherited handling: the bars take the scrolling keys themselves. Closing
    // needs no text.
    const bool closing = event.What == evCommand && event.Message.Command == cmClose;
    // Broadcasts are left out of the mask: cmIdleStep comes as one, and finishing the load on it
    // would defeat the viewer's stepwise decoding.
    if (Viewer != nullptr && (event.What & (evMouse | evKeyboard | evCommand)) && !closing)
        Viewer->FinishLoad();
    TWindow::HandleEvent(event);
}

const TPalette& TArticleWindow::GetPalette() const {
    static const TPalette p("\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x40\x41");
    return p;
}

TArticleWindow* TArticleWindow::Open(TProgram& app, TWindowSlots& slots,
                                     const TCatalogue& catalogue, const TArticle& article,
                                     const TLazyLoad& lazy) {
    // Kept outside the try block because the handler needs the file name for its message.
    const TBodyRef body = catalogue.OpenedBody(article.Body);
    std::unique_ptr<TArticleWindow> window;
    try {
        window = std::make_unique<TArticleWindow>(slots, DeskTopExtent(app), body,
                                                  article.Title.str(), lazy);
    } catch (const TRunError& error) {
        if (error.Code == reHeapExhausted) throw; // heap exhausted stops the program
        ErrorBox(app, CannotOpenText(body.FileName, error));
        return nullptr;
    }
    if (window->SlotNumber == 0) {
        // The bell leaves the screen as it is.
        app.Beep();
        return nullptr;
    }
    return static_cast<TArticleWindow*>(app.InsertWindow(window.release()));
}

} // namespace reader
