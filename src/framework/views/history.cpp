#include "framework/views/history.h"

#include <algorithm>
#include <array>
#include <deque>

namespace fw {

namespace {
std::array<std::deque<std::string>, 256>& Lists() {
    static std::array<std::deque<std::string>, 256> lists;
    return lists;
}
} // namespace

void HistoryAdd(uint8_t id, const std::string& text) {
    if (text.empty()) return;
    auto& list = Lists()[id];
    auto it = std::find(list.begin(), list.end(), text);
    if (it != list.end()) list.erase(it);
    list.push_front(text);
    while (list.size() > static_cast<size_t>(MaxHistoryItems))
        list.pop_back();
}

int HistoryCount(uint8_t id) {
    return static_cast<int>(Lists()[id].size());
}

std::string HistoryStr(uint8_t id, int index) {
    const auto& list = Lists()[id];
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return {};
    return list[static_cast<size_t>(index)];
}

void ClearHistory() {
    for (auto& list : Lists())
        list.clear();
}

} // namespace fw
