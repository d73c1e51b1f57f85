#include "cp437.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::array<char32_t, 32> LowGlyphs = {
    U'\u2400', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙',
    U'♂',      U'♀', U'♪', U'♫', U'☼', U'►', U'◄', U'↕', U'‼', U'¶', U'§',
    U'▬',      U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};

constexpr std::array<char32_t, 128> HighGlyphs = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',     U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä',
    U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',     U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥',
    U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',     U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼',
    U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',     U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',
    U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',     U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩',
    U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',     U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘',
    U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'α', U'ß',     U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ',
    U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', U'≡',     U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0'};

constexpr char32_t DeleteGlyph = U'⌂';

// Look-alikes people type for a few PC glyphs.
struct TAlias {
    char32_t CodePoint;
    unsigned char Byte;
};
constexpr std::array<TAlias, 3> Aliases = {{
    {U'β', 0xE1}, // Greek beta for sharp s
    {U'μ', 0xE6}, // Greek mu for micro sign
    {U'Ω', 0xEA}, // ohm sign for Greek omega
}};

} // namespace

char32_t Cp437Glyph(unsigned char byte) {
    if (byte < 32) return LowGlyphs[byte];
    if (byte == 127) return DeleteGlyph;
    if (byte < 128) return byte;
    return HighGlyphs[byte - 128u];
}

std::optional<unsigned char> Cp437Byte(char32_t codePoint) {
    if (codePoint < 128) return static_cast<unsigned char>(codePoint);
    if (codePoint == DeleteGlyph) return static_cast<unsigned char>(127);
    for (size_t i = 0; i < LowGlyphs.size(); ++i)
        if (LowGlyphs[i] == codePoint) return static_cast<unsigned char>(i);
    for (size_t i = 0; i < HighGlyphs.size(); ++i)
        if (HighGlyphs[i] == codePoint) return static_cast<unsigned char>(128 + i);
    for (const TAlias& alias : Aliases)
        if (alias.CodePoint == codePoint) return alias.Byte;
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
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

std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos) {
    if (pos >= text.size()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    size_t extra = 0;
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
        cp = (cp << 6) | (next & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    pos += extra + 1;
    return cp;
}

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
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codePoint));
    return buffer;
}
