// UTF-8, the form text takes on the way out to a terminal or a host file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace charset {

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, char32_t codePoint);

// Decodes one UTF-8 character at `pos`, advancing it; nullopt (and pos unchanged) when the
// bytes there are not well-formed UTF-8 (overlong, surrogate, truncated, above U+10FFFF).
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos);

} // namespace charset
