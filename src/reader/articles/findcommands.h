// The commands and the help context of finding a phrase in the front article window and of
// going to a line there. The menu and the status line issue the commands; the window's
// viewer serves them.
#pragma once

#include <cstdint>

namespace reader {

enum : uint16_t {
    cmFind = 119,     // the Find dialog
    cmFindNext = 120, // the next match below the top line
    cmGoToLine = 121, // the Go to Line dialog
};

// The help context of an article viewer that has a phrase: the status line shows F3 then.
inline constexpr uint16_t hcArticlePhrase = 119;

// The input history lists of the Find and the Go to Line dialogs.
inline constexpr uint8_t hiFindPhrase = 2;
inline constexpr uint8_t hiGoToLine = 3;

} // namespace reader
