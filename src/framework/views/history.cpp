/*
 * Keeps each list as a vector with the newest string at the front, indexed directly by the 8-bit
 * id, so an id can't be out of range.
 */
#include "framework/views/history.h"

#include <algorithm>
#include <array>

namespace fw {

void THistory::HistoryAdd(uint8_t id, const std::string& text) {
    if (text.empty()) return;
    auto& list = Lists[id];
    auto it = std::find(list.begin(), list.end(), text);
    if (it != list.end()) list.erase(it);
    list.insert(list.begin(), text);
    // A new string added to 20 held ones makes 21, so one is dropped; re-adding a held string
    // leaves the count unchanged.
    while (list.size() > static_cast<size_t>(MaxHistoryItems))
        list.pop_back();
}

int THistory::HistoryCount(uint8_t id) const {
    return static_cast<int>(Lists[id].size());
}

std::string THistory::HistoryStr(uint8_t id, int index) const {
    const auto& list = Lists[id];
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return {};
    return list[static_cast<size_t>(index)];
}

void THistory::ClearHistory() {
    for (auto& list : Lists)
        list.clear();
}

} // namespace fw
