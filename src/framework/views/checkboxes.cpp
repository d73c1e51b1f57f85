/*
 * Keeps each item as one bit of Value, toggled by XOR; items outside 0 to 15 are ignored.
 */
#include "framework/views/checkboxes.h"

namespace fw {

void TCheckBoxes::Draw() {
    DrawBox(" [ ] ", 'X');
}

bool TCheckBoxes::Mark(int item) {
    return item >= 0 && item < MaxItems && (Value & (1u << item)) != 0;
}

void TCheckBoxes::Press(int item) {
    if (item >= 0 && item < MaxItems) Value = static_cast<uint16_t>(Value ^ (1u << item));
}

} // namespace fw
