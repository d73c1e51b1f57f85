/*
 * Turns magazine text into something that can stand inside a page or a script. The HTML functions
 * convert PC characters to UTF-8 first and escape the result; the script functions return a
 * complete string with its quotes. They differ in what they take: ScriptPcString reads PC bytes,
 * ScriptText reads text that is already UTF-8.
 */
#include "export/htmltext.h"

#include "cp437.h"

#include <cstdio>

namespace qwi {

// A single pass over the input, so the "&" of a reference just added is not escaped again. The
// bytes of longer UTF-8 characters match no case and are copied.
std::string HtmlEscape(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string HtmlField(std::string_view pc) {
    return HtmlEscape(FieldText(pc));
}

std::string HtmlLine(std::string_view pc) {
    return HtmlEscape(Cp437ToUtf8(pc, TControlBytes::GlyphsButTab));
}

namespace {

// Bytes without a short form become \x and exactly two hex digits, so byte 27 gives \x1b and a
// digit that follows in the text is not taken into the escape.
void AppendEscape(std::string& out, unsigned char byte) {
    switch (byte) {
    case '\r':
        out += "\\r";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\t':
        out += "\\t";
        return;
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    default:
        break;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(byte));
    out += hex;
}

} // namespace

std::string ScriptPcString(std::string_view pc) {
    std::string out;
    out.reserve(pc.size() + pc.size() / 16 + 2);
    out += '"';
    for (char c : pc) {
        const auto byte = static_cast<unsigned char>(c);
        // The byte's value is used as the character code, with no conversion from the PC character
        // set: byte 0x82 becomes U+0082, not the letter it shows as.
        if (byte >= 128)
            charset::AppendUtf8(out, byte);
        else if (byte >= 32 && byte != 127 && byte != '"' && byte != '\\')
            out += c;
        else
            AppendEscape(out, byte);
    }
    out += '"';
    return out;
}

std::string ScriptText(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 128 up are copied, being parts of characters already in UTF-8; encoding them
        // one by one would garble the text.
        if ((byte >= 32 && byte != 127 && byte != '"' && byte != '\\') || byte >= 128)
            out += c;
        else
            AppendEscape(out, byte);
    }
    out += '"';
    // U+2028 and U+2029 end a line in older script parsers; as escapes they are plain text.
    for (size_t at; (at = out.find("\xE2\x80\xA8")) != std::string::npos;)
        out.replace(at, 3, "\\u2028");
    // The replacement is plain ASCII, so each pass removes one match and the loop ends.
    for (size_t at; (at = out.find("\xE2\x80\xA9")) != std::string::npos;)
        out.replace(at, 3, "\\u2029");
    return out;
}

} // namespace qwi
