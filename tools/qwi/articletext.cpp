/*
 * Converts between the article text file and the article source that index files are built from.
 * Parsing reads line by line through one shared line reader: the header block first, then the body
 * from where the reader stopped. Problems are collected in the caller's list rather than ending
 * the parse at the first one, and a single new problem makes the whole result void. Storage
 * settings start from the caller's defaults and are copied into the source only after parsing.
 * Formatting goes the other way and writes headers that the parser accepts.
 */
#include "articletext.h"

#include "core/catalogue/catalogue.h"
#include "cp437.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace qwi {
using namespace core;
using charset::AppendUtf8;

namespace {

// Gaps place a body further out in its file; beyond this a typo is likelier than intent.
constexpr uint32_t MaxGap = 16u * 1024u * 1024u;
constexpr uint32_t MaxOrderKey = 998;

// The values index both Headers and seenAt, so their order must match the rows of Headers.
// HeaderCount doubles as the mark for a name that was not found.
enum THeader {
    HTitle,
    HAuthor,
    HDate,
    HDepartment,
    HKeywords,
    HOrder,
    HWeight,
    HOrderByWeight,
    HStorage,
    HGap,
    HeaderCount
};

// Capacity counts code-page-437 bytes and is compared after conversion from UTF-8.
struct THeaderInfo {
    const char* Name;
    bool Required;
    size_t Capacity; // string fields; 0 for the others
};

constexpr std::array<THeaderInfo, HeaderCount> Headers = {{
    {"Title", true, MaxTitle},
    {"Author", true, MaxAuthor},
    {"Date", true, MaxDate},
    {"Department", true, MaxDepartmentName},
    {"Keywords", true, MaxKeywords},
    {"Order", true, 0},
    {"Weight", false, 0},
    {"Order-By-Weight", false, 0},
    {"Storage", false, 0},
    {"Gap", false, 0},
}};

// Folds only the ASCII letters A to Z; other bytes must match exactly, whatever the locale.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Turns a byte offset into a 1-based column by counting the bytes that start a character. UTF-8
// continuation bytes (binary 10xxxxxx) are skipped, so in "éx" the x at offset 2 is in column 2,
// not 3.
int ColumnOf(std::string_view line, size_t offset) {
    int column = 1;
    for (size_t i = 0; i < offset && i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return column;
}

// Converts a piece of a line; `start` is the piece's offset within the line, for columns.
bool ConvertPiece(std::string_view line, size_t start, std::string_view piece, int lineNumber,
                  std::string& out, std::vector<TTextProblem>& problems) {
    // The conversion reports one error with an offset relative to the piece, which is why start is
    // added for the column. A line therefore gives at most one conversion problem.
    std::optional<TConversionError> error = Utf8ToCp437(piece, out);
    if (!error) return true;
    const int column = ColumnOf(line, start + error->Offset);
    if (error->InvalidUtf8)
        problems.push_back({lineNumber, column, "bytes that are not valid UTF-8"});
    else
        problems.push_back(
            {lineNumber, column,
             "character " + CodePointName(error->CodePoint) + " has no code-page-437 form"});
    return false;
}

// Accepts digits only, from first to last: from_chars takes no leading space or plus sign, and the
// end check refuses trailing text such as "12 ". Numbers too large for 32 bits come back as an
// error and are refused too.
std::optional<uint32_t> ParseNumber(std::string_view text, uint32_t highest) {
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > highest)
        return std::nullopt;
    return value;
}

// Reads words separated by spaces or commas, in any order and letter case. Storage is changed only
// once the whole value has been accepted, so a refused value leaves it as it was.
bool ParseStorage(std::string_view text, TStorage& storage) {
    bool scramble = false, plain = false, pack = false, unpacked = false, checksum = false,
         noChecksum = false;
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ' || text[pos] == ',') {
            ++pos;
            continue;
        }
        size_t end = text.find_first_of(" ,", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(pos, end - pos);
        pos = end;
        if (EqualIgnoringCase(word, "scrambled"))
            scramble = true;
        else if (EqualIgnoringCase(word, "plain"))
            plain = true;
        else if (EqualIgnoringCase(word, "packed"))
            pack = true;
        else if (EqualIgnoringCase(word, "unpacked"))
            unpacked = true;
        else if (EqualIgnoringCase(word, "checksum"))
            checksum = true;
        else if (EqualIgnoringCase(word, "no-checksum"))
            noChecksum = true;
        else
            return false;
    }
    // Opposite words contradict each other and are refused, while the same word given twice does
    // no harm.
    if ((scramble && plain) || (pack && unpacked) || (checksum && noChecksum)) return false;
    // A pair that was not mentioned keeps its default: "plain" alone turns scrambling off and
    // leaves packing and the checksum alone. At most one word of a pair is set here, so the first
    // flag is also the answer for both.
    if (scramble || plain) storage.Scramble = scramble;
    if (pack || unpacked) storage.Pack = pack;
    if (checksum || noChecksum) storage.Extended = checksum;
    return true;
}

// Splits off the next line ending in LF (a CR before the LF belongs to the line end).
struct TLineReader {
    std::string_view Text;
    size_t Pos = 0;
    int Number = 0;

    // Yields views into Text, which must outlive them. For "a\r\nb" it gives "a" with ended true,
    // then "b" with ended false. A text that ends in LF gives no extra empty line after it, and a
    // CR before the end of the text without LF is kept as content.
    bool Next(std::string_view& line, bool& ended) {
        if (Pos >= Text.size()) return false;
        size_t lf = Text.find('\n', Pos);
        ended = lf != std::string_view::npos;
        if (!ended) lf = Text.size();
        line = Text.substr(Pos, lf - Pos);
        if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        Pos = ended ? lf + 1 : lf;
        ++Number;
        return true;
    }
};

// Sets the field of one header line's value, converted to code page 437.
void ApplyHeader(size_t header, const std::string& bytes, int number, TArticleText& result,
                 TStorage& storage, std::vector<TTextProblem>& problems) {
    TArticleSource& source = result.Source;
    const THeaderInfo& info = Headers[header];
    switch (header) {
    case HTitle:
        source.Title = bytes;
        break;
    case HAuthor:
        source.Author = bytes;
        break;
    case HDate:
        source.Date = bytes;
        break;
    case HDepartment:
        source.Department = bytes;
        break;
    case HKeywords:
        source.Keywords = bytes;
        break;
    case HOrder:
    case HWeight: {
        // Both limits fit in 16 bits, which keeps the casts below from cutting a number short.
        const uint32_t highest = header == HOrder ? MaxOrderKey : UINT16_MAX;
        std::optional<uint32_t> n = ParseNumber(bytes, highest);
        if (!n) {
            problems.push_back({number, 0,
                                std::string(info.Name) + " must be a whole number from 0 to " +
                                    std::to_string(highest)});
        } else if (header == HOrder) {
            source.OrderKey = static_cast<uint16_t>(*n);
        } else {
            source.OrderWeight = static_cast<uint16_t>(*n);
        }
        break;
    }
    case HOrderByWeight:
        if (EqualIgnoringCase(bytes, "yes"))
            source.OrderByWeight = true;
        else if (EqualIgnoringCase(bytes, "no"))
            source.OrderByWeight = false;
        else
            problems.push_back({number, 0, "Order-By-Weight must be 'yes' or 'no'"});
        break;
    case HStorage:
        if (!ParseStorage(bytes, storage))
            problems.push_back({number, 0,
                                "Storage takes 'scrambled' or 'plain', 'packed' or "
                                "'unpacked', 'checksum' or 'no-checksum'"});
        // Kept so that a later complaint about the storage can point at the line that chose it.
        result.StorageLine = number;
        break;
    case HGap: {
        std::optional<uint32_t> n = ParseNumber(bytes, MaxGap);
        if (!n)
            problems.push_back(
                {number, 0,
                 "Gap must be a whole number of bytes from 0 to " + std::to_string(MaxGap)});
        else
            source.Gap = *n;
        break;
    }
    default:
        break;
    }
}

// One line of the header block; seenAt records the line each header came on.
void ParseHeaderLine(std::string_view line, int number, std::array<int, HeaderCount>& seenAt,
                     TArticleText& result, TStorage& storage, std::vector<TTextProblem>& problems) {
    const size_t colon = line.find(':');
    // Stays at HeaderCount when no name matches, which is told apart below from a line without a
    // colon.
    size_t header = HeaderCount;
    if (colon != std::string_view::npos) {
        for (size_t h = 0; h < HeaderCount; ++h)
            if (EqualIgnoringCase(line.substr(0, colon), Headers[h].Name)) header = h;
    }
    if (colon == std::string_view::npos) {
        problems.push_back({number, 0,
                            "expected a header line such as 'Title: ...', or "
                            "the blank line that ends the header block"});
        return;
    }
    const std::string name(line.substr(0, colon));
    if (header == HeaderCount) {
        problems.push_back({number, 0, "unknown header '" + name + "'"});
        return;
    }
    const THeaderInfo& info = Headers[header];
    // Line numbers start at 1, so 0 can stand for a header not seen yet. The first one wins; a
    // repeat is reported and its value is not looked at.
    if (seenAt[header] != 0) {
        problems.push_back({number, 0,
                            "'" + std::string(info.Name) + ":' given twice (first on line " +
                                std::to_string(seenAt[header]) + ")"});
        return;
    }
    // Noted before the value is checked, so a required header with a bad value is not reported as
    // missing too.
    seenAt[header] = number;
    size_t valueStart = colon + 1;
    // Only one space after the colon is dropped. Any more belong to the value: "Title:  x" gives "
    // x".
    if (valueStart < line.size() && line[valueStart] == ' ') ++valueStart;
    const std::string_view value = line.substr(valueStart);

    std::string bytes;
    if (!ConvertPiece(line, valueStart, value, number, bytes, problems)) return;
    // Measured on the converted bytes, so an "é" counts as one although it takes two bytes in
    // UTF-8.
    if (info.Capacity != 0 && bytes.size() > info.Capacity) {
        problems.push_back({number, 0,
                            std::string(info.Name) + " is " + std::to_string(bytes.size()) +
                                " characters long; at most " + std::to_string(info.Capacity) +
                                " fit"});
        return;
    }
    ApplyHeader(header, bytes, number, result, storage, problems);
}

// The header block up to its blank line; false when the text ends before one.
bool ParseHeaderBlock(TLineReader& reader, TArticleText& result, TStorage& storage,
                      std::vector<TTextProblem>& problems) {
    std::array<int, HeaderCount> seenAt{};
    std::string_view line;
    bool ended = false, blankSeen = false;

    while (reader.Next(line, ended)) {
        const int number = reader.Number;
        if (line.empty()) {
            blankSeen = true;
            break;
        }
        ParseHeaderLine(line, number, seenAt, result, storage, problems);
    }

    if (!blankSeen) {
        problems.push_back({std::max(reader.Number, 1), 0,
                            "the header block must end with a blank line before the body"});
    }
    // Missing headers belong to no line of their own and are reported at the blank line, or at the
    // last line read if there was none.
    const int headerEnd = std::max(reader.Number, 1);
    for (size_t h = 0; h < HeaderCount; ++h) {
        if (Headers[h].Required && seenAt[h] == 0)
            problems.push_back(
                {headerEnd, 0, "missing '" + std::string(Headers[h].Name) + ":' header"});
    }
    // False keeps the caller from reading a body, as the reader has then run out of text.
    return blankSeen;
}

// Goes on after a line that cannot be converted, so that each bad line of the body is reported in
// one go. The line is left out of the body, which does not matter because the problem voids the
// result.
void ParseBody(TLineReader& reader, TArticleSource& source, std::vector<TTextProblem>& problems) {
    std::string_view line;
    bool ended = false;
    // The body: LF or CR LF ends a line, stored as CR LF; a last line without LF stays so.
    while (reader.Next(line, ended)) {
        std::string bytes;
        if (ConvertPiece(line, 0, line, reader.Number, bytes, problems)) {
            source.Body += bytes;
            // Adding the line end only when one was read keeps an unfinished last line unfinished:
            // "a\nb" is stored as "a\r\nb".
            if (ended) source.Body += "\r\n";
        }
    }
}

} // namespace

// Names one word of each pair, in the spelling ParseStorage takes, such as "scrambled, unpacked,
// checksum" for true, false, true.
std::string StorageText(bool scramble, bool pack, bool extended) {
    std::string text = scramble ? "scrambled" : "plain";
    text += pack ? ", packed" : ", unpacked";
    text += extended ? ", checksum" : ", no-checksum";
    return text;
}

std::optional<TArticleText> ParseArticleText(std::string_view utf8, const TStorage& defaults,
                                             std::vector<TTextProblem>& problems) {
    // The list may already hold problems from other texts, so only those added from here on count
    // against this one.
    const size_t problemsBefore = problems.size();
    // A UTF-8 byte order mark would otherwise become part of the first header's name and make it
    // unknown.
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);

    TArticleText result;
    TArticleSource& source = result.Source;
    TStorage storage = defaults;
    TLineReader reader{utf8};
    if (ParseHeaderBlock(reader, result, storage, problems)) ParseBody(reader, source, problems);

    // Done last because the Storage header may stand anywhere in the block. Without one these are
    // the defaults.
    source.Scramble = storage.Scramble;
    source.Pack = storage.Pack;
    source.Extended = storage.Extended;
    if (problems.size() != problemsBefore) return std::nullopt;
    return result;
}

// Writes the required headers whatever they hold, and Weight, Order-By-Weight and Gap only when
// they are set.
std::string FormatArticleText(const TArticleSource& source) {
    std::string text;
    auto field = [&](const char* name, const std::string& value) {
        text += name;
        text += ": ";
        text += value;
        text += '\n';
    };
    field("Title", FieldText(source.Title));
    field("Author", FieldText(source.Author));
    field("Date", FieldText(source.Date));
    field("Department", FieldText(source.Department));
    field("Keywords", FieldText(source.Keywords));
    field("Order", std::to_string(source.OrderKey));
    if (source.OrderWeight != 0) field("Weight", std::to_string(source.OrderWeight));
    if (source.OrderByWeight) field("Order-By-Weight", "yes");
    // Always written, so reading the text back does not depend on the defaults of that run.
    field("Storage", StorageText(source.Scramble, source.Pack, source.Extended));
    if (source.Gap != 0) field("Gap", std::to_string(source.Gap));
    text += '\n';

    // CR LF becomes a line end; a CR or LF on its own shows as its glyph, which packs back
    // to the same byte. Tabs stay tabs; other control bytes show as glyphs.
    const std::string& body = source.Body;
    for (size_t i = 0; i < body.size(); ++i) {
        const auto byte = static_cast<unsigned char>(body[i]);
        // Looks one byte ahead, with the size check guarding a CR at the very end. The pair is
        // used up together, so its LF is not shown again as a glyph.
        if (byte == '\r' && i + 1 < body.size() && body[i + 1] == '\n') {
            text += '\n';
            ++i;
        } else if (byte == '\t') {
            text += '\t';
        } else {
            AppendUtf8(text, Cp437Glyph(byte));
        }
    }
    return text;
}

} // namespace qwi
