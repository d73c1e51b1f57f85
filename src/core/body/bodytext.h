// TBodyText: an article body's bytes in one heap block of its own, read and decoded in place.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace core {

class TBodyText {
  public:
    TBodyText() = default;

    char* Data() { return Bytes.get(); }
    const char* Data() const { return Bytes.get(); }
    size_t Size() const { return Length; }
    std::string_view View() const { return {Bytes.get(), Length}; }

    // Sets the size, keeping the first bytes up to the smaller of the two sizes; added bytes
    // are undefined. Resizing goes through realloc, which moves the pages of a large block
    // instead of copying them, so growing the stored bytes into the text never holds both.
    // Throws std::bad_alloc.
    void Resize(size_t size);

  private:
    struct TFree {
        void operator()(char* bytes) const noexcept { std::free(bytes); }
    };
    std::unique_ptr<char, TFree> Bytes;
    size_t Length = 0;
};

} // namespace core
