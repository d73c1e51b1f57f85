/*
 * Composes characters and attributes in a fixed row of MaxViewWidth cells. Clamp cuts each run to
 * the row before cells are touched, except in MoveCStr, which checks column by column because
 * tildes take no cell. FillCells and TextCells do the bulk writing and check no bounds, so their
 * callers must supply room for count cells or for one cell per character.
 */
#include "framework/views/drawbuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fw {

// The vector stores lay a cell out as its character byte, then its attribute byte.
static_assert(sizeof(TCell) == 2 && offsetof(TCell, Ch) == 0 && offsetof(TCell, Attr) == 1);

namespace {
// Views make a buffer for every draw: copying a blank row costs less than making each cell.
constexpr std::array<TCell, MaxViewWidth> BlankCells{};

// Gives the number of cells of a run that fit: indent 510 with count 10 gives 2. A negative indent
// gives 0, so such a run is dropped whole and not cut on its left side.
int Clamp(int indent, int count) {
    if (indent < 0 || indent >= MaxViewWidth || count <= 0) return 0;
    return std::min(count, MaxViewWidth - indent);
}
} // namespace

TDrawBuffer::TDrawBuffer() : Cells(BlankCells) {}

void FillCells(TCell* cells, int count, uint8_t ch, uint8_t attr) {
    int i = 0;
#if defined(__SSE2__)
    // Eight cells a store: a line of a window is filled on every draw.
    const __m128i eight = _mm_set1_epi16(static_cast<short>(ch | attr << 8));
    // Each 16-bit lane has attr in its high byte, which x86 stores second, matching the place of
    // Attr in TCell.
    for (; i + 8 <= count; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i), eight);
#endif
    // Writes the last 0 to 7 cells, or all of them in a build without SSE2.
    for (; i < count; ++i)
        cells[i] = TCell{ch, attr};
}

void TextCells(TCell* cells, std::string_view text, uint8_t attr) {
    const int count = static_cast<int>(text.size());
    int i = 0;
#if defined(__SSE2__)
    // Sixteen characters at a time, each paired with the attribute byte.
    const __m128i attrs = _mm_set1_epi8(static_cast<char>(attr));
    for (; i + 16 <= count; i += 16) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        // Interleaving yields Ch, Attr pairs: the low eight characters fill cells i to i + 7, the
        // high eight the next eight. The unaligned forms are needed because neither the text nor
        // the cells have to start on a 16-byte boundary.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i), _mm_unpacklo_epi8(chars, attrs));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i + 8),
                         _mm_unpackhi_epi8(chars, attrs));
    }
#endif
    for (; i < count; ++i)
        cells[i] = TCell{static_cast<uint8_t>(text[static_cast<size_t>(i)]), attr};
}

// The common cases, both parts set, are plain fills; the tests stay out of the loops.
void TDrawBuffer::MoveChar(int indent, uint8_t ch, uint8_t attr, int count) {
    count = Clamp(indent, count);
    if (count == 0) return;
    TCell* cells = Cells.data() + indent;
    if (ch != 0 && attr != 0) {
        FillCells(cells, count, ch, attr);
    } else if (ch != 0) {
        for (int i = 0; i < count; ++i)
            cells[i].Ch = ch;
    } else if (attr != 0) {
        for (int i = 0; i < count; ++i)
            cells[i].Attr = attr;
    }
}

int TDrawBuffer::MoveStr(int indent, std::string_view str, uint8_t attr) {
    int count = Clamp(indent, static_cast<int>(str.size()));
    if (count == 0) return 0;
    TCell* cells = Cells.data() + indent;
    if (attr != 0) {
        // The text is cut first, since TextCells writes as many cells as it gets characters.
        TextCells(cells, str.substr(0, static_cast<size_t>(count)), attr);
    } else {
        for (int i = 0; i < count; ++i)
            cells[i].Ch = static_cast<uint8_t>(str[static_cast<size_t>(i)]);
    }
    return count;
}

int TDrawBuffer::MoveCStr(int indent, std::string_view str, uint16_t attrs) {
    if (indent < 0) return 0;
    bool hot = false;
    int x = indent;
    for (char ch : str) {
        if (ch == '~') {
            hot = !hot;
            continue;
        }
        // Only characters that take a cell reach this test. "~O~K" writes O with the high byte and
        // K with the low one, and the result is 2.
        if (x >= MaxViewWidth) break;
        TCell& c = Cells[static_cast<size_t>(x++)];
        c.Ch = static_cast<uint8_t>(ch);
        // Unlike in MoveStr, an attribute of 0 is written here and does not mean keep.
        c.Attr = static_cast<uint8_t>(hot ? attrs >> 8 : attrs & 0xFF);
    }
    return x - indent;
}

void TDrawBuffer::MoveBuf(int indent, const TCell* src, int count) {
    count = Clamp(indent, count);
    for (int i = 0; i < count; ++i)
        Cells[static_cast<size_t>(indent + i)] = src[i];
}

void TDrawBuffer::MoveBuf(int indent, const char* text, uint8_t attr, int count) {
    count = Clamp(indent, count);
    for (int i = 0; i < count; ++i) {
        TCell& c = Cells[static_cast<size_t>(indent + i)];
        c.Ch = static_cast<uint8_t>(text[i]);
        if (attr != 0) c.Attr = attr;
    }
}

void TDrawBuffer::PutChar(int indent, uint8_t ch) {
    // Clamp(indent, 1) is 1 for a column inside the row and 0 otherwise, so it serves as the range
    // test.
    if (Clamp(indent, 1)) Cells[static_cast<size_t>(indent)].Ch = ch;
}

void TDrawBuffer::PutAttribute(int indent, uint8_t attr) {
    if (Clamp(indent, 1)) Cells[static_cast<size_t>(indent)].Attr = attr;
}

// Matches what MoveCStr returns when the text fits the row: "~F~iles" counts 5.
int CStrLen(std::string_view str) {
    int n = 0;
    for (char ch : str)
        if (ch != '~') ++n;
    return n;
}

} // namespace fw
