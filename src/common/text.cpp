#include "common/text.h"

std::string WordText(uint16_t value) {
    return std::to_string(value);
}

std::string LongText(int32_t value) {
    return std::to_string(value);
}

std::string UpperCopy(std::string_view text) {
    std::string copy(text);
    for (char& c : copy) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return copy;
}
