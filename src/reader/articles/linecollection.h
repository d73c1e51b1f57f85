// TLineCollection: an article's text lines in order. The collection owns the text as one
// block and keeps each line as its place in it, so a line costs no string of its own.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/body/bodytext.h"

namespace reader {

class TLineCollection {
  public:
    TLineCollection() = default;
    // The lines of a decoded body, found in place; the collection keeps its bytes.
    explicit TLineCollection(core::TBodyText text);
    // No lines yet, over a block a text of `size` bytes is still being decoded into: they
    // are added by SplitEnded as it is decoded, and by SplitLast once it all is.
    TLineCollection(core::TBodyText block, size_t size);
    TLineCollection(const TLineCollection&) = delete;
    TLineCollection& operator=(const TLineCollection&) = delete;

    // Appends a copy of line at the end.
    void Append(std::string_view line);
    int GetCount() const { return static_cast<int>(Lines.size()); }
    // Line index (0-based); an index outside 0..Count-1 throws std::out_of_range.
    std::string_view LineAt(int index) const;
    // The length of the longest line.
    int LongestLength() const { return Longest; }

    // The block the text is decoded into.
    core::TBodyText& Block() { return Text; }
    // Adds the lines a CR ends in the first `decoded` bytes of the text, after those added.
    void SplitEnded(size_t decoded);
    // Adds the text's last line (after its last CR) and cuts the block to the text.
    void SplitLast();

  private:
    struct TLineSpan {
        uint32_t Offset, Length;
    };
    void AddSpan(size_t offset, size_t length);
    void ReserveLines();

    core::TBodyText Text;
    size_t TextSize = 0;
    size_t SplitTo = 0; // where the first line not yet added starts
    std::vector<TLineSpan> Lines;
    int Longest = 0;
};

} // namespace reader
