// TArticleWindow: a modeless window showing one article's text. It covers the desktop, is
// numbered with the window slot it holds, can be tiled, and frees its slot when destroyed.
#pragma once

#include <cstdint>
#include <string>

#include "framework/views/window.h"
#include "reader/articles/articleviewer.h"
#include "reader/articles/linecollection.h"
#include "reader/articles/windowslots.h"

namespace core {
struct TArticle;
class TCatalogue;
} // namespace core

namespace fw {
class TProgram;
} // namespace fw

namespace reader {

class TArticleWindow : public fw::TWindow {
  public:
    // Takes a slot of the table first; when none is free the window stays empty with
    // SlotNumber 0 and must not be inserted. Throws TRunError when the data file cannot be
    // opened or read; the slot is free again then. The table outlives the window.
    TArticleWindow(TWindowSlots& slots, const fw::TRect& bounds, const core::TBodyRef& body,
                   const std::string& title, const TLazyLoad& lazy = {});
    ~TArticleWindow() override;

    // A key, a click or a command finds the whole text: the viewer's load is finished
    // before the scroll bars or the viewer act on it.
    void HandleEvent(fw::TEvent& event) override;

    // The blue window's colours and two more: entry 9, the marks of a found phrase, and 10,
    // the match moved to.
    const fw::TPalette& GetPalette() const override;

    // Builds the window for an article of the catalogue (its body found in the catalogue's
    // directory) over the whole desktop and inserts it there. Returns null when no slot is
    // free (the bell sounds), or when the data file cannot be opened: then the error box
    // "Cannot open <file>: <reason>." has been shown and the program goes on.
    static TArticleWindow* Open(fw::TProgram& app, TWindowSlots& slots,
                                const core::TCatalogue& catalogue, const core::TArticle& article,
                                const TLazyLoad& lazy = {});

    TWindowSlots& Slots;
    int16_t SlotNumber = 0;
    TArticleViewer* Viewer = nullptr;
};

} // namespace reader
