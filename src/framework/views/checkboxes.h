// TCheckBoxes: items that are each on or off; Value holds item i in bit i (up to 16 items),
// read and written as the control's 2-byte data.
#pragma once

#include "framework/views/cluster.h"

namespace fw {

class TCheckBoxes : public TCluster {
  public:
    TCheckBoxes(const TRect& bounds, std::vector<std::string> items)
        : TCluster(bounds, std::move(items)) {}

    void Draw() override;
    bool Mark(int item) override;
    void Press(int item) override;

    static constexpr int MaxItems = 16;
};

} // namespace fw
