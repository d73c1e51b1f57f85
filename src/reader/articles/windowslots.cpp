#include "reader/articles/windowslots.h"

#include <stdexcept>

#include "framework/terminal/backend.h"
#include "framework/views/program.h"

namespace reader {
using namespace fw;

std::array<TWindowSlot, MaxWindowSlots> WindowSlots{};

TWindowSlot& WindowSlot(int number) {
    if (number < 1 || number > MaxWindowSlots) throw std::out_of_range("window slot number");
    return WindowSlots[static_cast<size_t>(number - 1)];
}

void ClearWindowSlots() {
    for (TWindowSlot& slot : WindowSlots)
        slot.InUse = false;
}

int AllocateWindowSlot(const std::string& title) {
    for (int n = 1; n <= MaxWindowSlots; ++n) {
        TWindowSlot& slot = WindowSlot(n);
        if (slot.InUse) continue;
        slot.InUse = true;
        slot.SlotTitle = title.substr(0, MaxSlotTitle);
        return n;
    }
    // The bell leaves the screen as it is.
    if (TProgram::Backend != nullptr) TProgram::Backend->Beep();
    return 0;
}

void ReleaseWindowSlot(int number) {
    if (number >= 1 && number <= MaxWindowSlots) WindowSlot(number).InUse = false;
}

} // namespace reader
