/*
 * Draws the rows as pairs of horizontal bars, one pair under the other, in a string of SVG. A
 * first pass over the rows finds the largest byte count and the largest article count, and a
 * second places each row's label and bars against those two scales. The two bars of a row can
 * therefore not be compared with each other, only with their own kind in other rows.
 */
#include "export/barchart.h"

#include "export/htmltext.h"

#include <algorithm>

namespace qwi {

namespace {

// The bars get 400 - 140 - 8 = 252 units, the 8 staying free at the right. A row's two bars of 9
// with 2 between them take 20 of its 24 units.
constexpr int Width = 400, LabelWidth = 140, BarsWidth = Width - LabelWidth - 8, RowHeight = 24,
              BarHeight = 9;

// A bar's length in the chart's units: proportional, and at least a sliver for any value.
int BarLength(int64_t value, int64_t largest) {
    // A chart whose values are all zero has a largest of 0, which must not reach the division.
    if (value <= 0 || largest <= 0) return 0;
    // Multiplying first keeps the fraction: 50 of 200 gives 50 * 252 / 200 = 63, where 50 / 200
    // would already be 0. With 1 of 1000 the result is 0 and the next line raises it to 1.
    const int64_t length = value * BarsWidth / largest;
    return static_cast<int>(std::max<int64_t>(length, 1));
}

// The label cut to what the chart has room for, at a character's end.
std::string ShortLabel(const std::string& label) {
    constexpr size_t MaxCharacters = 20;
    size_t characters = 0;
    for (size_t i = 0; i < label.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. The cut below
        // thus falls on the first byte of the 21st character, and a label of exactly 20 stays
        // whole.
        if ((static_cast<unsigned char>(label[i]) & 0xC0) == 0x80) continue;
        if (++characters > MaxCharacters) return label.substr(0, i) + "…";
    }
    return label;
}

} // namespace

// The description is placed in the title element unchanged, so it arrives already escaped; the
// labels arrive as plain text and are escaped here.
std::string BarChartSvg(const std::vector<TChartRow>& rows, const std::string& description) {
    int64_t mostBytes = 0, mostArticles = 0;
    for (const TChartRow& row : rows) {
        mostBytes = std::max(mostBytes, row.Bytes);
        mostArticles = std::max<int64_t>(mostArticles, row.Articles);
    }
    // The extra 4 is a margin of 2 above the first row, where y starts, and 2 below the last:
    // three rows give 76.
    const int height = RowHeight * static_cast<int>(rows.size()) + 4;
    std::string out = "<svg class=\"chart\" role=\"img\" viewBox=\"0 0 " + std::to_string(Width) +
                      " " + std::to_string(height) + "\" width=\"" + std::to_string(Width) +
                      "\" height=\"" + std::to_string(height) +
                      "\" xmlns=\"http://www.w3.org/2000/svg\"><title>" + description +
                      "</title>\n";
    int y = 2;
    for (const TChartRow& row : rows) {
        const std::string top = std::to_string(y);
        // The label is shortened before it is escaped, so the cut cannot split a reference such as
        // "&amp;", and the reference counts as one character.
        out += "<text x=\"" + std::to_string(LabelWidth - 6) + "\" y=\"" + std::to_string(y + 15) +
               "\" class=\"label\">" + HtmlEscape(ShortLabel(row.Label)) + "</text>";
        out += "<rect class=\"bytes\" x=\"" + std::to_string(LabelWidth) + "\" y=\"" + top +
               "\" width=\"" + std::to_string(BarLength(row.Bytes, mostBytes)) + "\" height=\"" +
               std::to_string(BarHeight) + "\"/>";
        out += "<rect class=\"articles\" x=\"" + std::to_string(LabelWidth) + "\" y=\"" +
               std::to_string(y + BarHeight + 2) + "\" width=\"" +
               std::to_string(BarLength(row.Articles, mostArticles)) + "\" height=\"" +
               std::to_string(BarHeight) + "\"/>\n";
        y += RowHeight;
    }
    out += "</svg>\n";
    return out;
}

} // namespace qwi
