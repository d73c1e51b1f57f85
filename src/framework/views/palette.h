// A palette: a string of colour entries, 1-based. An empty palette is transparent: its
// view's colour indexes pass unchanged to the owner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fw {

class TPalette {
  public:
    TPalette() = default;
    // From a string literal of entries; the terminating zero is not an entry.
    template <size_t N> TPalette(const char (&entries)[N]) : Data(entries, N - 1) {}
    TPalette(const char* entries, size_t count) : Data(entries, count) {}

    int Size() const { return static_cast<int>(Data.size()); }
    // Entry i, 1-based; 0 when outside the palette.
    uint8_t operator[](int i) const {
        return i >= 1 && i <= Size() ? static_cast<uint8_t>(Data[static_cast<size_t>(i - 1)]) : 0;
    }
    void Set(int i, uint8_t value) {
        if (i >= 1 && i <= Size()) Data[static_cast<size_t>(i - 1)] = static_cast<char>(value);
    }

  private:
    std::string Data;
};

// The attribute of a colour index that falls outside a palette.
inline constexpr uint8_t ErrorAttr = 0xCF;

} // namespace fw
