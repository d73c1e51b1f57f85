/*
 * Rebuilds a name one character at a time: DecodeUtf8 advances pos past a character, which is
 * copied through if Printable and otherwise rewritten byte by byte.
 */
#include "core/common/visiblename.h"

#include <optional>

#include "charset/pcchars.h"
#include "charset/utf8.h"

using charset::AppendUtf8;
using charset::DecodeUtf8;
using charset::PcGlyph;

namespace core {

namespace {

bool Printable(char32_t cp) {
    return cp >= 32 && cp != 127 && (cp < 0x80 || cp > 0x9F);
}

} // namespace

char32_t VisibleGlyph(uint8_t byte) {
    return byte == 0 ? U'\u2400' : PcGlyph(byte);
}

std::string VisibleName(std::string_view name) {
    std::string text;
    text.reserve(name.size());
    size_t pos = 0;
    while (pos < name.size()) {
        const size_t start = pos;
        const std::optional<char32_t> cp = DecodeUtf8(name, pos);
        if (cp && Printable(*cp)) {
            text.append(name.substr(start, pos - start));
            continue;
        }
        // Not a character to print: each byte of it as the PC shows it.
        if (!cp) pos = start + 1;
        // U+009B, stored as 0xC2 0x9B, gives two glyphs; an undecodable byte gives one, and
        // decoding resumes at the byte after it.
        for (size_t i = start; i < pos; ++i)
            AppendUtf8(text, VisibleGlyph(static_cast<uint8_t>(name[i])));
    }
    return text;
}

} // namespace core
