// The lines of an article's text: CR ends a line and LF is left out of it; the text after the
// last CR is a line unless it is empty or only the end-of-file mark.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr char Cr = 13, Lf = 10, EndOfFileMark = 26;

namespace lines {

// Closes up the LF bytes of text[start, end) in place; returns the length left.
inline size_t CloseUpLine(char* text, size_t start, size_t end) {
    char* const line = text + start;
    const size_t length = end - start;
    const void* lf = std::memchr(line, Lf, length);
    if (lf == nullptr) return length;
    size_t kept = static_cast<size_t>(static_cast<const char*>(lf) - line);
    for (size_t i = kept + 1; i < length; ++i) {
        if (line[i] != Lf) line[kept++] = line[i];
    }
    return kept;
}

} // namespace lines

// The lines of text[start, size) that a CR ends, as ForEachLineInPlace finds them; returns
// where the text after the last CR starts. A text decoded a part at a time is split by a
// call on each longer part from where the last one ended: a line whose CR has not come yet
// is left for the next call.
template <class TDeliver>
size_t ForEachEndedLineInPlace(char* text, size_t start, size_t size, TDeliver&& deliver) {
    for (;;) {
        while (start < size && text[start] == Lf)
            ++start;
        const void* found = size > start ? std::memchr(text + start, Cr, size - start) : nullptr;
        if (!found) return start;
        const size_t end = static_cast<size_t>(static_cast<const char*>(found) - text);
        deliver(start, lines::CloseUpLine(text, start, end));
        start = end + 1;
    }
}

// The text after the last CR, text[start, size), is a line unless nothing or only the end
// mark is left in it.
template <class TDeliver>
void LastLineInPlace(char* text, size_t start, size_t size, TDeliver&& deliver) {
    while (start < size && text[start] == Lf)
        ++start;
    if (start >= size) return;
    const size_t length = lines::CloseUpLine(text, start, size);
    if (length == 1 && text[start] == EndOfFileMark) return;
    deliver(start, length);
}

// The lines of the text, found in place (the LF bytes inside a line are closed up where they
// stand): calls deliver(offset, length) for each line in order, inline, for a long text has
// hundreds of thousands of lines.
template <class TDeliver> void ForEachLineInPlace(char* text, size_t size, TDeliver&& deliver) {
    LastLineInPlace(text, ForEachEndedLineInPlace(text, 0, size, deliver), size, deliver);
}

// The same lines of a text that is not to be changed, each delivered whole, or all at once.
void SplitArticleLines(std::string_view text, const std::function<void(std::string_view)>& deliver);
std::vector<std::string> SplitArticleLines(std::string_view text);

} // namespace core
