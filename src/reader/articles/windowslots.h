// The table of open article windows: each window holds one numbered slot (its window
// number) from construction to destruction, and the window list reads the titles here.
#pragma once

#include <array>
#include <string>

namespace reader {

inline constexpr int MaxWindowSlots = 50;
inline constexpr size_t MaxSlotTitle = 60;

struct TWindowSlot {
    bool InUse = false;
    std::string SlotTitle; // at most MaxSlotTitle characters; kept when the slot is freed
};

// Slots 1..MaxWindowSlots live at indexes 0..MaxWindowSlots-1; use WindowSlot(n).
extern std::array<TWindowSlot, MaxWindowSlots> WindowSlots;

// Slot n (1..MaxWindowSlots); throws std::out_of_range for any other number.
TWindowSlot& WindowSlot(int number);

// Every slot free (start-up state).
void ClearWindowSlots();

// Takes the lowest free slot for a window of this title and returns its number; when all are
// taken, sounds the bell and returns 0.
int AllocateWindowSlot(const std::string& title);

// Frees slot n; numbers outside 1..MaxWindowSlots are ignored.
void ReleaseWindowSlot(int number);

} // namespace reader
