/*
 * Converts text between code page 437 bytes and UTF-8, one character at a time. Going out, each
 * byte becomes its visible glyph; coming in, the conversion stops at the first character it cannot
 * take and says where that was.
 */
#include "cp437.h"

#include "charset/pcchars.h"
#include "core/common/visiblename.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace qwi {
using namespace charset;
using namespace core;

char32_t Cp437Glyph(unsigned char byte) {
    return VisibleGlyph(byte);
}

std::optional<unsigned char> Cp437Byte(char32_t codePoint) {
    // Control characters pass straight through here, while their glyphs, all above 127, go through
    // the lookups below.
    if (codePoint < 128) return static_cast<unsigned char>(codePoint);
    if (codePoint == VisibleGlyph(0)) return static_cast<unsigned char>(0);
    const int pc = PcCharOf(codePoint);
    if (pc < 0) return std::nullopt;
    return static_cast<unsigned char>(pc);
}

std::string Cp437ToUtf8(std::string_view bytes, TControlBytes controls) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\t' && controls == TControlBytes::GlyphsButTab)
            out += c;
        else
            AppendUtf8(out, Cp437Glyph(byte));
    }
    return out;
}

std::string FieldText(std::string_view bytes) {
    return Cp437ToUtf8(bytes, TControlBytes::Glyphs);
}

std::optional<TConversionError> Utf8ToCp437(std::string_view utf8, std::string& out) {
    out.clear();
    // Enough for the whole result: a character takes at least one byte of UTF-8 and gives exactly
    // one byte here.
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const size_t start = pos;
        const std::optional<char32_t> cp = DecodeUtf8(utf8, pos);
        // DecodeUtf8 moves pos, so the offset comes from start, the character's first byte.
        if (!cp) return TConversionError{start, true, 0};
        const std::optional<unsigned char> byte = Cp437Byte(*cp);
        if (!byte) return TConversionError{start, false, *cp};
        out += static_cast<char>(*byte);
    }
    return std::nullopt;
}

std::string CodePointName(char32_t codePoint) {
    char buffer[16];
    // Four digits are the least, not the most: 0x41 gives U+0041 and 0x1F600 gives U+1F600.
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codePoint));
    return buffer;
}

} // namespace qwi
