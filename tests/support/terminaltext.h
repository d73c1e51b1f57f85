// Whether text may go to a terminal as it stands.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "charset/utf8.h"

// What in text could drive a terminal, or "" when it holds only UTF-8 characters that print,
// line feeds and tabs: no C0 control, no DEL, no C1 control (raw or UTF-8 encoded), no byte
// that is not UTF-8.
inline std::string TerminalProblem(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t at = pos;
        const std::optional<char32_t> cp = charset::DecodeUtf8(text, pos);
        if (!cp) return "a byte that is not UTF-8 at " + std::to_string(at);
        if ((*cp < 32 && *cp != '\n' && *cp != '\t') || (*cp >= 127 && *cp <= 0x9F)) {
            char name[32];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(*cp));
            return std::string("control character ") + name + " at " + std::to_string(at);
        }
    }
    return "";
}
