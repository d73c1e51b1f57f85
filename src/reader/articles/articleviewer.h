// TArticleViewer: the scroller inside an article window. It reads the article's body once,
// when it is built, keeps the text as lines and draws the part its scroll offset shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/bodyref.h"
#include "framework/views/scroller.h"
#include "reader/articles/linecollection.h"

namespace reader {
using namespace core;
using namespace fw;

// Narrowest text area the sideways scroll range is measured against.
inline constexpr int MinTextWidth = 80;

inline constexpr char ChecksumErrorLine[] = "Checksum error while reading article";
inline constexpr char DamagedArticleLine[] = "This article is damaged and cannot be shown";

class TArticleViewer : public TScroller {
  public:
    // Throws TRunError when the data file cannot be opened or read (nothing is kept then).
    TArticleViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                   const TBodyRef& body);

    // Fills Lines from the body and sets the scroll limit.
    void LoadText(const TBodyRef& body);

    void Draw() override;
    void SetState(uint16_t state, bool enable) override;
    bool Valid(uint16_t command) override;

    std::unique_ptr<TLineCollection> Lines;

  private:
    std::vector<TCell> Block; // the text area's rows, composed for one write
};

} // namespace reader
