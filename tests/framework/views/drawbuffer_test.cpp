/*
 * Checks that the buffer's string and fill operations change exactly the cells they should, for
 * many indents and lengths. Each operation runs on its own marked buffer, which is then compared
 * cell by cell with an untouched one.
 */
#include "framework/views/drawbuffer.h"

#include <gtest/gtest.h>

#include <string>

using namespace fw;

namespace {

// A buffer whose every cell tells its own place, so a write outside its range shows.
TDrawBuffer Marked() {
    TDrawBuffer b;
    // The index is split over both bytes: 300 gives character 44 and attribute 0x81. The 0x80 bit
    // is in none of the attributes the test writes, so a stray write cannot pass for a mark.
    for (int i = 0; i < MaxViewWidth; ++i)
        b[i] = TCell{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8 | 0x80)};
    return b;
}

} // namespace

// Lengths around the widths written a block at a time, at several indents and at the end.
TEST(DrawBuffer, MoveStrAndMoveCharWriteExactlyTheirCells) {
    std::string text;
    for (int i = 0; i < 70; ++i)
        text += static_cast<char>(0x80 + i);
    for (int indent : {0, 1, 7, 15, MaxViewWidth - 20, MaxViewWidth - 1, MaxViewWidth, -1}) {
        for (int length = 0; length <= 70; ++length) {
            SCOPED_TRACE(std::to_string(indent) + " " + std::to_string(length));
            // Writing is clipped at the right end: indent MaxViewWidth - 20 with length 70 writes
            // 20 cells. An indent outside the buffer, -1 included, writes nothing at all.
            const int written =
                indent < 0 || indent >= MaxViewWidth ? 0 : std::min(length, MaxViewWidth - indent);
            const std::string_view part(text.data(), static_cast<size_t>(length));
            TDrawBuffer b = Marked(), chars = Marked(), fill = Marked(), only = Marked();
            EXPECT_EQ(b.MoveStr(indent, part, 0x1E), written);
            // Attribute 0 keeps the attributes already there, as character 0 below keeps the
            // characters.
            chars.MoveStr(indent, part, 0);
            fill.MoveChar(indent, '#', 0x4F, length);
            only.MoveChar(indent, 0, 0x2A, length);
            const TDrawBuffer before = Marked();
            for (int i = 0; i < MaxViewWidth; ++i) {
                const TCell was = before.Data()[i];
                const bool inside = i >= indent && i < indent + written;
                const auto ch =
                    static_cast<uint8_t>(inside ? text[static_cast<size_t>(i - indent)] : was.Ch);
                ASSERT_EQ(b.Data()[i], (inside ? TCell{ch, 0x1E} : was)) << i;
                ASSERT_EQ(chars.Data()[i], (TCell{ch, was.Attr})) << i;
                ASSERT_EQ(fill.Data()[i], (inside ? TCell{'#', 0x4F} : was)) << i;
                ASSERT_EQ(only.Data()[i], (TCell{was.Ch, inside ? uint8_t{0x2A} : was.Attr})) << i;
            }
        }
    }
}
