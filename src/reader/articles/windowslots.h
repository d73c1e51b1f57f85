// The table of open article windows: each window holds one numbered slot (its window
// number) from construction to destruction, and the window list reads the titles here.
// The reader's application owns the one table of a run.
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

class TWindowSlots {
  public:
    // Slot n (1..MaxWindowSlots); throws std::out_of_range for any other number.
    TWindowSlot& WindowSlot(int number);
    const TWindowSlot& WindowSlot(int number) const;

    // Every slot free (start-up state).
    void ClearWindowSlots();

    // Takes the lowest free slot for a window of this title and returns its number; 0 when
    // all are taken (the caller sounds the bell).
    int AllocateWindowSlot(const std::string& title);

    // Frees slot n; numbers outside 1..MaxWindowSlots are ignored.
    void ReleaseWindowSlot(int number);

    // The number of slots in use.
    int CountUsedSlots() const;
    // The number of the (index + 1)-th slot in use, 0 when there is none.
    int UsedSlotNumber(int index) const;

  private:
    // Slots 1..MaxWindowSlots live at indexes 0..MaxWindowSlots-1.
    std::array<TWindowSlot, MaxWindowSlots> Slots{};
};

} // namespace reader
