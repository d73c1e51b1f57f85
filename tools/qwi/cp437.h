// Code page 437 <-> UTF-8 at qwi's edges: magazine bytes inside, UTF-8 outside.
#pragma once

#include "charset/utf8.h"            // AppendUtf8, for the text qwi writes
#include "core/common/visiblename.h" // VisibleName, for the host names qwi prints

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qwi {

// How bytes 0-31 and 127 turn into UTF-8.
enum class TControlBytes {
    Glyphs, // as the PC shows them (☺ ☻ ... ▼, ⌂); byte 0 as ␀ so nothing is invisible
    GlyphsButTab, // the same, except that a tab stays a tab (running text)
};

// The Unicode character a byte shows as on the PC.
char32_t Cp437Glyph(unsigned char byte);

// The byte for a Unicode character, when code page 437 has one. ASCII control characters
// map to themselves, and so do their glyphs.
std::optional<unsigned char> Cp437Byte(char32_t codePoint);

std::string Cp437ToUtf8(std::string_view bytes, TControlBytes controls);

// A magazine field as printed: its PC characters in UTF-8, control bytes as their glyphs, so
// one field stays on one line and in one TAB-separated field.
std::string FieldText(std::string_view bytes);

struct TConversionError {
    size_t Offset = 0;        // byte offset in the UTF-8 text
    bool InvalidUtf8 = false; // otherwise: a character with no code-page-437 form
    char32_t CodePoint = 0;
};

// Converts UTF-8 text to code page 437; on failure reports where and why.
std::optional<TConversionError> Utf8ToCp437(std::string_view utf8, std::string& out);

// "U+2014" style name of a character, for messages.
std::string CodePointName(char32_t codePoint);

} // namespace qwi
