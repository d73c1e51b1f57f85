// TArticleWindow: a modeless window showing one article's text. It covers the desktop, is
// numbered with the window slot it holds, can be tiled, and frees its slot when destroyed.
#pragma once

#include <cstdint>
#include <string>

#include "framework/views/window.h"
#include "reader/articles/articleviewer.h"
#include "reader/articles/linecollection.h"

namespace core {
struct TArticle;
} // namespace core

namespace reader {
using namespace fw;

class TArticleWindow : public TWindow {
  public:
    // Takes a window slot first; when none is free (the bell sounds) the window stays
    // empty with SlotNumber 0 and must not be inserted. Throws TRunError when the data file
    // cannot be opened or read; the slot is free again then.
    TArticleWindow(const TBodyRef& body, const std::string& title);
    ~TArticleWindow() override;

    // Builds the window for an article and inserts it into the desktop. Returns null when no
    // slot is free, or when the data file cannot be opened: then the error box
    // "Cannot open <file>: <reason>." has been shown and the program goes on.
    static TArticleWindow* Open(const TArticle& article);

    int16_t SlotNumber = 0;
    TArticleViewer* Viewer = nullptr;
};

} // namespace reader
