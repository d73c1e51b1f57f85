// A terminal's bytes played through @xterm/headless, the emulator of VS Code's terminal (node,
// with the module that `make deps` installs into the build tree), beside libvterm.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/shownstyle.h"

using TShownScreen = std::vector<TShownCell>; // row by row

// The screens after each prefix of bytes given by offsets (all of them when there are none).
// Fails the test, saying what is missing and that `make deps` installs it, when node or the
// module cannot be found; then the result is empty.
std::vector<TShownScreen> XtermScreens(const std::string& bytes, int columns, int rows,
                                       const std::vector<size_t>& offsets = {});
