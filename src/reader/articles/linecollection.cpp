#include "reader/articles/linecollection.h"

#include <algorithm>

namespace reader {

void TLineCollection::Append(std::string_view line) {
    Insert(line.empty() ? nullptr : new std::string(line));
    Longest = std::max(Longest, static_cast<int>(std::min<size_t>(line.size(), 0x7FFFFFFF)));
}

std::string_view TLineCollection::LineAt(int index) const {
    const std::string* line = At(index);
    return line != nullptr ? std::string_view(*line) : std::string_view();
}

} // namespace reader
