// The lines of an article's text found in place: what SplitArticleLinesInPlace delivers, for
// callers that take each line inline.
#pragma once

#include <cstddef>
#include <cstring>

namespace core {

namespace linesplit {

inline constexpr char Cr = 13, Lf = 10, EndOfFileMark = 26;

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

} // namespace linesplit

// The lines of text[start, size) that a CR ends, as ForEachLineInPlace finds them; returns
// where the text after the last CR starts. A text decoded a part at a time is split by a
// call on each longer part from where the last one ended: a line whose CR has not come yet
// is left for the next call.
template <class TDeliver>
size_t ForEachEndedLineInPlace(char* text, size_t start, size_t size, TDeliver&& deliver) {
    for (;;) {
        while (start < size && text[start] == linesplit::Lf)
            ++start;
        const void* found =
            size > start ? std::memchr(text + start, linesplit::Cr, size - start) : nullptr;
        if (!found) return start;
        const size_t end = static_cast<size_t>(static_cast<const char*>(found) - text);
        deliver(start, linesplit::CloseUpLine(text, start, end));
        start = end + 1;
    }
}

// The text after the last CR, text[start, size), is a line unless nothing or only the end
// mark is left in it.
template <class TDeliver>
void LastLineInPlace(char* text, size_t start, size_t size, TDeliver&& deliver) {
    while (start < size && text[start] == linesplit::Lf)
        ++start;
    if (start >= size) return;
    const size_t length = linesplit::CloseUpLine(text, start, size);
    if (length == 1 && text[start] == linesplit::EndOfFileMark) return;
    deliver(start, length);
}

// CR ends a line and LF is left out of it (the LF bytes inside a line are closed up in
// place); the text after the last CR is a line unless it is empty or only the end-of-file
// mark. Calls deliver(offset, length) for each line in order, inline: a long text has
// hundreds of thousands of lines.
template <class TDeliver> void ForEachLineInPlace(char* text, size_t size, TDeliver&& deliver) {
    LastLineInPlace(text, ForEachEndedLineInPlace(text, 0, size, deliver), size, deliver);
}

} // namespace core
