/*
 * Keeps an article as one block of text plus a table of offset and length pairs, one for each
 * line. A text that arrives in pieces is split by repeated SplitEnded calls and one closing
 * SplitLast; a finished one goes through SplitLast alone. SplitTo carries the place reached from
 * one call to the next.
 */
#include "reader/articles/linecollection.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "core/body/lines.h"
#include "core/body/packets.h"

using namespace core;

namespace reader {

// Offsets and lengths fit 32 bits: no body expands past MaxExpandedLength.
static_assert(MaxExpandedLength <= UINT32_MAX);

constexpr size_t TypicalLineLength = 32;

TLineCollection::TLineCollection(TBodyText text) : Text(std::move(text)), TextSize(Text.Size()) {
    ReserveLines();
    SplitLast();
}

TLineCollection::TLineCollection(TBodyText block, size_t size)
    : Text(std::move(block)), TextSize(size) {
    ReserveLines();
}

void TLineCollection::ReserveLines() {
    // Room for lines of a typical length at once, so a long text is not copied as the
    // table grows; what is not filled is never touched.
    Lines.reserve(TextSize / TypicalLineLength + 1);
}

// Starts again at SplitTo, so decoded is the total so far and not the size of the new piece. The
// cap at TextSize keeps bytes of the block beyond the text out of the lines.
void TLineCollection::SplitEnded(size_t decoded) {
    SplitTo =
        ForEachEndedLineInPlace(Text.Data(), SplitTo, std::min(decoded, TextSize),
                                [this](size_t offset, size_t length) { AddSpan(offset, length); });
}

void TLineCollection::SplitLast() {
    SplitEnded(TextSize);
    // The ended lines had to be added first: that left SplitTo at the start of what follows the
    // last CR.
    LastLineInPlace(Text.Data(), SplitTo, TextSize,
                    [this](size_t offset, size_t length) { AddSpan(offset, length); });
    SplitTo = TextSize;
    if (Text.Size() != TextSize) Text.Resize(TextSize);
}

void TLineCollection::AddSpan(size_t offset, size_t length) {
    Lines.push_back({static_cast<uint32_t>(offset), static_cast<uint32_t>(length)});
    Longest = std::max(Longest, static_cast<int>(std::min<size_t>(length, 0x7FFFFFFF)));
}

void TLineCollection::Append(std::string_view line) {
    const size_t offset = Text.Size();
    if (line.size() > UINT32_MAX - offset) throw std::length_error("line collection");
    Text.Resize(offset + line.size());
    // Both marks move past the new line, so a later split cannot add it a second time.
    TextSize = SplitTo = Text.Size();
    if (!line.empty()) std::memcpy(Text.Data() + offset, line.data(), line.size());
    AddSpan(offset, line.size());
}

// The view points into the block and is good only while the block stays where it is; Append may
// move it.
std::string_view TLineCollection::LineAt(int index) const {
    if (index < 0 || index >= GetCount()) throw std::out_of_range("line collection index");
    const TLineSpan& line = Lines[static_cast<size_t>(index)];
    return line.Length == 0 ? std::string_view()
                            : std::string_view(Text.Data() + line.Offset, line.Length);
}

} // namespace reader
