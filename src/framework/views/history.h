// The input history: numbered lists of recently entered strings, most recent first. Adding a
// string that is already in its list moves it to the front; empty strings are not kept; each
// list keeps at most MaxHistoryItems strings, dropping the oldest.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

inline constexpr int MaxHistoryItems = 20;

class THistory {
  public:
    void HistoryAdd(uint8_t id, const std::string& text);
    int HistoryCount(uint8_t id) const;
    // The index-th string of list id (0 = most recent); empty when there is none.
    std::string HistoryStr(uint8_t id, int index) const;
    void ClearHistory();

  private:
    // Vectors: an empty one allocates nothing, and the program starts with 256 of them.
    std::array<std::vector<std::string>, 256> Lists;
};

} // namespace fw
