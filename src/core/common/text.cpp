#include "core/common/text.h"

#include <cstring>

namespace core {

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
    if (a.size() != b.size()) return false;
    // Equal bytes need no case test: skip the equal words first, then go byte by byte.
    size_t i = 0;
    while (i + 8 <= a.size() && std::memcmp(a.data() + i, b.data() + i, 8) == 0)
        i += 8;
    for (; i < a.size(); ++i) {
        if (a[i] != b[i] && UpperChar(a[i]) != UpperChar(b[i])) return false;
    }
    return true;
}

} // namespace core
