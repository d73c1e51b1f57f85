#include "core/body/lines.h"

#include <string>

namespace core {

void SplitArticleLines(std::string_view text,
                       const std::function<void(std::string_view)>& deliver) {
    // Found in a copy: the lines with an LF inside are closed up where they stand.
    std::string copy(text);
    ForEachLineInPlace(copy.data(), copy.size(), [&](size_t offset, size_t length) {
        deliver(std::string_view(copy.data() + offset, length));
    });
}

std::vector<std::string> SplitArticleLines(std::string_view text) {
    std::vector<std::string> lines;
    SplitArticleLines(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

} // namespace core
