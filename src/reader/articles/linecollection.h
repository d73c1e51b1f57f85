// TLineCollection: an article's text lines in order, owned by the collection. An empty line
// is kept as a null item and reads as empty.
#pragma once

#include <string>
#include <string_view>

#include "framework/views/collection.h"

namespace reader {
using namespace fw;

class TLineCollection : public TCollection<std::string> {
  public:
    static constexpr int InitialLimit = 5, GrowDelta = 5;

    TLineCollection() : TCollection<std::string>(InitialLimit, GrowDelta) {}

    // Appends a copy of line (nothing allocated for an empty one).
    void Append(std::string_view line);
    // Line index (0-based); empty for a null item.
    std::string_view LineAt(int index) const;
    // The length of the longest line appended.
    int LongestLength() const { return Longest; }

  private:
    int Longest = 0;
};

} // namespace reader
