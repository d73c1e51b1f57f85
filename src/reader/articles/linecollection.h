// TLineCollection: an article's text lines in order. The collection owns the text as one
// block and keeps each line as its place in it, so a line costs no string of its own.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/body/bodytext.h"

namespace reader {
using namespace core;

class TLineCollection {
  public:
    TLineCollection() = default;
    // The lines of a decoded body, found in place; the collection keeps its bytes.
    explicit TLineCollection(TBodyText text);
    TLineCollection(const TLineCollection&) = delete;
    TLineCollection& operator=(const TLineCollection&) = delete;

    // Appends a copy of line at the end.
    void Append(std::string_view line);
    int GetCount() const { return static_cast<int>(Lines.size()); }
    // Line index (0-based); an index outside 0..Count-1 throws std::out_of_range.
    std::string_view LineAt(int index) const;
    // The length of the longest line.
    int LongestLength() const { return Longest; }

  private:
    struct TLineSpan {
        uint32_t Offset, Length;
    };
    void AddSpan(size_t offset, size_t length);

    TBodyText Text;
    std::vector<TLineSpan> Lines;
    int Longest = 0;
};

} // namespace reader
