// The options commands: the video modes, saving and retrieving MAGVIEW.CFG, and start-up's
// retrieval of it. The settings are the framework's: the screen mode, the double-click
// interval and the reverse-buttons flag of the event queue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/options/optionsfile.h"

namespace fw {
class TProgram;
} // namespace fw

namespace reader {

// The settings in force now.
core::TOptions CurrentOptions(fw::TProgram& app);
// Switches to the options' screen mode, takes their mouse settings, redraws everything.
void ApplyOptions(fw::TProgram& app, const core::TOptions& options);

// The screen mode a video-mode command (cmVideoBW .. cmVideoColor50) switches to; any other
// command: the mode in force.
uint16_t VideoModeOf(const fw::TProgram& app, uint16_t command);
// Switches the screen mode (palette, shadow, rows), then redraws the whole application.
void ApplyVideoMode(fw::TProgram& app, uint16_t mode);

// How a file is put in place; the shared writer unless a test says otherwise. Throws
// std::system_error when the file cannot be written.
using TOptionsWriter = void (*)(const std::string& path, const std::vector<uint8_t>& bytes);

// Writes the settings in force to MAGVIEW.CFG in directory (the magazine's). A failure shows
// an error box naming the file and the reason; the old file is kept.
void SaveOptions(fw::TProgram& app, const std::string& directory, TOptionsWriter write = nullptr);
// Reads MAGVIEW.CFG of directory and applies it; a missing, invalid or unreadable file
// changes nothing and says so in an error box.
void RetrieveOptions(fw::TProgram& app, const std::string& directory);
// Start-up: the same when the file exists; nothing at all when it does not.
void RetrieveOptionsAtStartup(fw::TProgram& app, const std::string& directory);

} // namespace reader
