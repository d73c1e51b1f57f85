// TBackground: the desktop's patterned backdrop.
#pragma once

#include "framework/views/view.h"

namespace fw {

class TBackground : public TView {
  public:
    TBackground(const TRect& bounds, uint8_t pattern);
    void Draw() override;
    const TPalette& GetPalette() const override;
    uint8_t Pattern;
};

} // namespace fw
