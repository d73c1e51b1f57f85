/*
 * Formats the report rows as padded text, and places each new row so that the list stays sorted
 * without a later sort.
 */
#include "core/stats/statrows.h"

#include <algorithm>

namespace core {

std::string SumText(int64_t value) {
    return std::to_string(value);
}

std::string PadLeft(std::string text, size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string StatRowText(std::string_view label, uint32_t count, int64_t bytes) {
    std::string text(label);
    if (text.size() < StatLabelWidth) text.resize(StatLabelWidth, ' ');
    text += PadLeft(std::to_string(count), StatCountWidth);
    text += " Articles; ";
    text += PadLeft(SumText(bytes), StatBytesWidth);
    text += " bytes";
    return text;
}

void TStatRowList::Insert(TStatRow row) {
    // Finds the first row with a smaller sum: 5 put into 9, 5, 2 goes to index 2, after its equal.
    const auto at = std::upper_bound(
        Rows.begin(), Rows.end(), row.Bytes,
        [](int64_t bytes, const TStatRow& present) { return bytes > present.Bytes; });
    Rows.insert(at, std::move(row));
}

} // namespace core
