/*
 * Converts the settings to and from their five-byte form and reads them from disk, reporting the
 * outcome as a status. ParseOptionsFile decides between Valid and Invalid, while the code of a
 * caught TRunError decides between Missing and Unreadable. Options keeps its defaults unless the
 * status is Valid.
 */
#include "core/options/optionsfile.h"

#include "core/common/binaryfile.h"
#include "core/common/runerror.h"

namespace core {

bool IsKnownScreenMode(uint16_t mode) {
    switch (mode) {
    case 0x0002:
    case 0x0003:
    case 0x0007:
    case 0x0102:
    case 0x0103:
        return true;
    default:
        return false;
    }
}

std::optional<TOptions> ParseOptionsFile(std::span<const uint8_t> bytes) {
    if (bytes.size() != OptionsFileSize) return std::nullopt;
    TOptions options;
    // Low byte first: 0x03 then 0x01 gives 0x0103, whatever the byte order of the host.
    options.ScreenMode = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    options.DoubleDelay = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
    options.MouseReverse = bytes[4] != 0;
    if (!IsKnownScreenMode(options.ScreenMode)) return std::nullopt;
    return options;
}

// The mode is not checked here, so an unknown one is encoded but ParseOptionsFile will refuse it.
// A flag byte read as 7 is written back as 1.
std::array<uint8_t, OptionsFileSize> OptionsFileBytes(const TOptions& options) {
    return {static_cast<uint8_t>(options.ScreenMode & 0xFF),
            static_cast<uint8_t>(options.ScreenMode >> 8),
            static_cast<uint8_t>(options.DoubleDelay & 0xFF),
            static_cast<uint8_t>(options.DoubleDelay >> 8),
            static_cast<uint8_t>(options.MouseReverse ? 1 : 0)};
}

TOptionsRead ReadOptionsFile(const std::string& path) {
    TOptionsRead result;
    try {
        TBinaryFile file(path, path);
        // One byte more than a valid file holds, so a file that grew meanwhile is refused too.
        std::array<uint8_t, OptionsFileSize + 1> bytes{};
        // Stays 0 when the size is wrong, so ParseOptionsFile gets an empty span and the result is
        // Invalid.
        size_t got = 0;
        if (file.Size() == OptionsFileSize) got = file.Read(bytes.data(), bytes.size());
        if (const auto options = ParseOptionsFile(std::span(bytes.data(), got))) {
            result.Status = TOptionsStatus::Valid;
            result.Options = *options;
        } else {
            result.Status = TOptionsStatus::Invalid;
            result.Message = InvalidOptionsFileText;
        }
    } catch (const TRunError& error) {
        // A missing directory counts the same as a missing file.
        if (error.Code == reFileNotFound || error.Code == rePathNotFound) {
            result.Status = TOptionsStatus::Missing;
            result.Message = NoOptionsFileText;
        } else {
            result.Status = TOptionsStatus::Unreadable;
            result.Message = "Cannot read " + path + ": " + RunErrorReason(error) + ".";
        }
    }
    return result;
}

} // namespace core
