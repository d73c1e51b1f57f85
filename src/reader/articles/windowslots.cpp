/*
 * Hands out window numbers from a fixed table by scanning it in order. InUse alone decides whether
 * a slot is taken, and a title left in a free slot means nothing. Slot numbers start at 1, which
 * leaves 0 to mean "none".
 */
#include "reader/articles/windowslots.h"

#include <stdexcept>

namespace reader {

TWindowSlot& TWindowSlots::WindowSlot(int number) {
    if (number < 1 || number > MaxWindowSlots) throw std::out_of_range("window slot number");
    return Slots[static_cast<size_t>(number - 1)];
}

const TWindowSlot& TWindowSlots::WindowSlot(int number) const {
    if (number < 1 || number > MaxWindowSlots) throw std::out_of_range("window slot number");
    return Slots[static_cast<size_t>(number - 1)];
}

void TWindowSlots::ClearWindowSlots() {
    for (TWindowSlot& slot : Slots)
        slot.InUse = false;
}

int TWindowSlots::AllocateWindowSlot(const std::string& title) {
    // Gaps are filled first: with 1, 2 and 4 in use, the next window gets 3.
    for (int n = 1; n <= MaxWindowSlots; ++n) {
        TWindowSlot& slot = WindowSlot(n);
        if (slot.InUse) continue;
        slot.InUse = true;
        slot.SlotTitle = title.substr(0, MaxSlotTitle);
        return n;
    }
    return 0;
}

void TWindowSlots::ReleaseWindowSlot(int number) {
    // Tested here because WindowSlot throws; releasing the 0 of a failed allocation is thus
    // harmless.
    if (number >= 1 && number <= MaxWindowSlots) WindowSlot(number).InUse = false;
}

int TWindowSlots::CountUsedSlots() const {
    int count = 0;
    for (const TWindowSlot& slot : Slots)
        if (slot.InUse) ++count;
    return count;
}

int TWindowSlots::UsedSlotNumber(int index) const {
    int seen = 0;
    for (int n = 1; n <= MaxWindowSlots; ++n) {
        if (!WindowSlot(n).InUse) continue;
        // With slots 2 and 5 in use, index 1 passes over 2 and returns 5.
        if (seen == index) return n;
        ++seen;
    }
    return 0;
}

} // namespace reader
