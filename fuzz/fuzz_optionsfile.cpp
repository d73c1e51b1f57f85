// Bytes as MAGVIEW.CFG: either refused, or settings that write back as the same bytes (a flag
// byte other than 0 writes back as 1).
#include "core/options/optionsfile.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

using namespace core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto options = ParseOptionsFile(std::span(data, size));
    if (!options) {
        Check(size != OptionsFileSize ||
              !IsKnownScreenMode(static_cast<uint16_t>(data[0] | (data[1] << 8))));
        return 0;
    }
    Check(size == OptionsFileSize && IsKnownScreenMode(options->ScreenMode));
    const auto bytes = OptionsFileBytes(*options);
    for (size_t i = 0; i < 4; ++i)
        Check(bytes[i] == data[i]);
    Check(bytes[4] == (data[4] != 0 ? 1 : 0));
    Check(ParseOptionsFile(bytes) == options);
    return 0;
}
