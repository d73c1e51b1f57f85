/*
 * Finds and compares the hot character of a tilde-marked text, folding only a to z and passing
 * other bytes unchanged.
 */
#include "framework/views/hotkey.h"

namespace fw {

namespace {
uint8_t UpperAscii(uint8_t ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<uint8_t>(ch - 'a' + 'A') : ch;
}
} // namespace

uint8_t HotKey(std::string_view text) {
    const size_t p = text.find('~');
    // "Sa~v~e" gives 'V'; "Save~" and "~~" give 0.
    if (p == std::string_view::npos || p + 1 >= text.size() || text[p + 1] == '~') return 0;
    return UpperAscii(static_cast<uint8_t>(text[p + 1]));
}

bool IsHotChar(uint8_t hot, uint8_t charCode) {
    return hot != 0 && charCode != 0 && UpperAscii(charCode) == hot;
}

} // namespace fw
