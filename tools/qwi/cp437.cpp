/*
 * Converts between code page 437 and UTF-8 and makes names printable. Cp437Glyph and Cp437Byte
 * handle single characters, and the string functions loop over them. Byte 0 has its own glyph that
 * both directions know, so it survives a round trip.
 */
#include "cp437.h"

#include "core/common/pcchars.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace qwi {
using namespace core;

namespace {

// Byte 0 has no visible PC glyph; qwi shows it as the NUL symbol so nothing is invisible.
constexpr char32_t NulGlyph = U'\u2400';

} // namespace

char32_t Cp437Glyph(unsigned char byte) {
    return byte == 0 ? NulGlyph : PcGlyph(byte);
}

std::optional<unsigned char> Cp437Byte(char32_t codePoint) {
    // ASCII, control characters included, maps to the same byte without a glyph lookup.
    if (codePoint < 128) return static_cast<unsigned char>(codePoint);
    if (codePoint == NulGlyph) return static_cast<unsigned char>(0);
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

// Copies printable UTF-8 characters unchanged and shows the rest byte by byte, so the input need
// not be valid UTF-8: "a" followed by byte 27 gives "a" and the glyph of 27.
std::string FileNameText(std::string_view name) {
    std::string text;
    size_t pos = 0;
    while (pos < name.size()) {
        const size_t start = pos;
        const std::optional<char32_t> cp = DecodeUtf8(name, pos);
        // A C1 control (U+0080 to U+009F) is as able to drive a terminal as its raw byte.
        if (cp && *cp >= 32 && *cp != 127 && (*cp < 0x80 || *cp > 0x9F)) {
            text.append(name.substr(start, pos - start));
            continue;
        }
        // Not a character to print: each byte of it as the PC shows it.
        if (!cp) pos = start + 1;
        // After a failed decode this covers one byte, and decoding resumes at the next. A decoded
        // C1 control such as C2 85 covers both its bytes and gives two glyphs.
        for (size_t i = start; i < pos; ++i)
            AppendUtf8(text, Cp437Glyph(static_cast<unsigned char>(name[i])));
    }
    return text;
}

// On success pos moves past the character; on failure it stays put, so a caller that goes on must
// advance it itself.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos) {
    if (pos >= text.size()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    size_t extra = 0;
    // least is the smallest code point that needs the sequence's length. C0 80 would decode to 0,
    // below 0x80, and is refused as overlong.
    char32_t cp = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07u, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - pos <= extra) return std::nullopt;
    for (size_t i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E2 90 80 goes from 2 to 0x90 to 0x2400.
        cp = (cp << 6) | (next & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    pos += extra + 1;
    return cp;
}

// Stops at the first bad character and gives its byte offset; out then holds what was converted
// before it.
std::optional<TConversionError> Utf8ToCp437(std::string_view utf8, std::string& out) {
    out.clear();
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const size_t start = pos;
        const std::optional<char32_t> cp = DecodeUtf8(utf8, pos);
        if (!cp) return TConversionError{start, true, 0};
        const std::optional<unsigned char> byte = Cp437Byte(*cp);
        if (!byte) return TConversionError{start, false, *cp};
        out += static_cast<char>(*byte);
    }
    return std::nullopt;
}

std::string CodePointName(char32_t codePoint) {
    char buffer[16];
    // Pads to at least four digits, so 0xE9 gives "U+00E9".
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codePoint));
    return buffer;
}

} // namespace qwi
