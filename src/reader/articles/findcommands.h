// The commands and the help context of finding a phrase in the front article window. The
// menu and the status line issue the commands; the window's viewer serves them.
#pragma once

#include <cstdint>

namespace reader {

enum : uint16_t {
    cmFind = 119,     // the Find dialog
    cmFindNext = 120, // the next match below the top line
};

// The help context of an article viewer that has a phrase: the status line shows F3 then.
inline constexpr uint16_t hcArticlePhrase = 119;

// The input history list of the Find dialog.
inline constexpr uint8_t hiFindPhrase = 2;

} // namespace reader
