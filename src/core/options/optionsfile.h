// MAGVIEW.CFG: the screen mode, the double-click interval and the reverse-buttons flag kept
// between runs. Exactly 5 bytes, little-endian: mode (2), interval (2), flag (1).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace core {

inline constexpr char OptionsFileName[] = "MAGVIEW.CFG";
inline constexpr size_t OptionsFileSize = 5;

inline constexpr char NoOptionsFileText[] = "No configuration file found.";
inline constexpr char InvalidOptionsFileText[] = "Invalid configuration file.";

struct TOptions {
    uint16_t ScreenMode = 0;
    uint16_t DoubleDelay = 0;
    bool MouseReverse = false;
    friend bool operator==(const TOptions&, const TOptions&) = default;
};

// The modes a stored file may ask for: black-and-white, colour and monochrome, the first two
// also with the 8x8 font.
bool IsKnownScreenMode(uint16_t mode);

// The settings a file's bytes hold; none when the file is not valid (not 5 bytes, or a mode
// that is not known). A flag byte other than 0 means reversed; the interval is kept as read.
std::optional<TOptions> ParseOptionsFile(std::span<const uint8_t> bytes);

std::array<uint8_t, OptionsFileSize> OptionsFileBytes(const TOptions& options);

enum class TOptionsStatus { Valid, Missing, Invalid, Unreadable };

struct TOptionsRead {
    TOptionsStatus Status = TOptionsStatus::Missing;
    TOptions Options;
    std::string Message; // the text to show when not Valid
};

// Reads and checks an options file; never throws for anything the file system says.
TOptionsRead ReadOptionsFile(const std::string& path);

} // namespace core
