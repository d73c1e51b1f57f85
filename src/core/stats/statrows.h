// The rows of the statistics reports: one label with its article count and byte sum, and
// the list that keeps them largest sum first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr size_t StatLabelWidth = 38, StatCountWidth = 4, StatBytesWidth = 6;

// The label padded to 38 characters (a longer one stays whole), the count right-aligned in
// 4, " Articles; ", the sum right-aligned in 6, " bytes": 65 characters for the usual sizes.
std::string StatRowText(std::string_view label, uint32_t count, int64_t bytes);

// Decimal digits of a 64-bit number, a minus sign first when negative.
std::string SumText(int64_t value);

// text right-aligned in a field of at least width characters.
std::string PadLeft(std::string text, size_t width);

struct TStatRow {
    std::string Label;
    uint32_t Count = 0; // wide enough for an archive of many magazines
    int64_t Bytes = 0;

    std::string Text() const { return StatRowText(Label, Count, Bytes); }
    bool operator==(const TStatRow&) const = default;
};

// Rows ordered by their byte sums, largest first. The sum itself decides, never the row's
// text, so a long label or a wide sum cannot misplace a row; rows with equal sums keep the
// order they were inserted in.
class TStatRowList {
  public:
    // Places row by binary search after every row whose sum is at least its own.
    void Insert(TStatRow row);
    int GetCount() const { return static_cast<int>(Rows.size()); }
    const TStatRow& At(int index) const { return Rows.at(static_cast<size_t>(index)); }
    const std::vector<TStatRow>& All() const { return Rows; }

  private:
    std::vector<TStatRow> Rows;
};

} // namespace core
