// TCluster: a column-wise list of ~hot~ items with one item current (Sel). Arrows move the
// current item, Space and clicks press it, an item's hot key (Alt-letter; the plain letter
// when the cluster has the focus or the focused view leaves it unused) focuses and presses
// it. Derived types decide what pressing means and how an item is marked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/views/view.h"

namespace fw {

class TCluster : public TView {
  public:
    TCluster(const TRect& bounds, std::vector<std::string> items);

    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t state, bool enable) override;
    const TPalette& GetPalette() const override;
    size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;

    virtual bool Mark(int item);
    virtual void Press(int item);
    virtual void MovedTo(int item);
    // Draws every item as icon (e.g. " [ ] ") with the mark char at icon index 2 when marked.
    void DrawBox(const char* icon, uint8_t marker);

    int Count() const { return static_cast<int>(Items.size()); }

    uint16_t Value = 0;
    int Sel = 0;
    std::vector<std::string> Items;

  protected:
    int Column(int item) const;
    int Row(int item) const;
    int FindSel(TPoint p) const;

  private:
    void MoveSel(int item);
};

} // namespace fw
