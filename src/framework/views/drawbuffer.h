// One row of cells a view composes before writing it with WriteLine / WriteBuf.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/terminal/backend.h"

namespace fw {

inline constexpr int MaxViewWidth = 512;

class TDrawBuffer {
  public:
    // Blank cells (a space in attribute 0x07), copied in one block.
    TDrawBuffer();

    // count copies of ch from indent on; ch 0 keeps the characters, attr 0 the attributes.
    void MoveChar(int indent, uint8_t ch, uint8_t attr, int count);
    // Text from indent on (attr 0 keeps the attributes); returns the cells written.
    int MoveStr(int indent, std::string_view str, uint8_t attr);
    // Text with ~hot~ parts: the low byte of attrs for normal text, the high byte between
    // tildes. The tildes take no cells. Returns the cells written.
    int MoveCStr(int indent, std::string_view str, uint16_t attrs);
    // count cells copied from src.
    void MoveBuf(int indent, const TCell* src, int count);
    // count bytes of text with one attribute (attr 0 keeps the attributes).
    void MoveBuf(int indent, const char* text, uint8_t attr, int count);
    void PutChar(int indent, uint8_t ch);
    void PutAttribute(int indent, uint8_t attr);

    const TCell* Data() const { return Cells.data(); }
    TCell& operator[](int i) { return Cells[static_cast<size_t>(i)]; }
    const TCell& operator[](int i) const { return Cells[static_cast<size_t>(i)]; }

  private:
    std::array<TCell, MaxViewWidth> Cells;
};

// The writes of MoveChar and MoveStr with both parts set, on any row of cells (for a view
// that composes a block of rows itself).
void FillCells(TCell* cells, int count, uint8_t ch, uint8_t attr);
void TextCells(TCell* cells, std::string_view text, uint8_t attr);

// The display width of a ~hot~ text (tildes take no cells).
int CStrLen(std::string_view str);

} // namespace fw
