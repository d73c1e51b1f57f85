// Code page 437 <-> UTF-8 at qwi's edges: magazine bytes inside, UTF-8 outside.
#pragma once

#include "core/common/utf8.h" // AppendUtf8, for the text qwi writes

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

// A host file name as printed: its UTF-8 characters as they stand; control characters and
// bytes that are not UTF-8 as the PC glyphs of their bytes, so a name cannot drive the
// terminal and stays on one line and in one TAB-separated field.
std::string FileNameText(std::string_view name);

// Decodes one UTF-8 character at `pos`, advancing it; nullopt (and pos unchanged) when the
// bytes there are not well-formed UTF-8 (overlong, surrogate, truncated, above U+10FFFF).
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos);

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
