/*
 * Formats integers as decimal text, and upper-cases or compares strings char by char through
 * UpperChar.
 */
#include "common/text.h"

std::string WordText(uint16_t value) {
    return std::to_string(value);
}

std::string LongText(int32_t value) {
    return std::to_string(value);
}

std::string UpperCopy(std::string_view text) {
    std::string copy(text);
    for (char& c : copy)
        c = UpperChar(c);
    return copy;
}

bool SameUpper(std::string_view a, std::string_view b) {
    // Equal lengths keep b[i] below inside b.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (UpperChar(a[i]) != UpperChar(b[i])) return false;
    }
    return true;
}
