// Text of a fixed-capacity record field, held in place: a catalogue of 1600 articles with a
// heap string for each title, author and keyword line would spend much of start-up allocating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace core {

template <size_t Capacity> class TFieldText {
    static_assert(Capacity <= 255, "a field's length is one byte");

  public:
    TFieldText() = default;
    TFieldText(std::string_view text) { assign(text.data(), text.size()); }

    // Text beyond the capacity is cut, as a record's field is.
    TFieldText& operator=(std::string_view text) {
        assign(text.data(), text.size());
        return *this;
    }
    void assign(const char* text, size_t length) {
        Length = static_cast<uint8_t>(length < Capacity ? length : Capacity);
        std::memcpy(Text, text, Length);
    }

    // From a counted field of a record: a length byte, then Capacity bytes of room. The whole
    // room is copied in one fixed-size move; what lies past the length is never shown.
    void AssignCounted(const unsigned char* field) {
        Length = field[0] < Capacity ? field[0] : static_cast<uint8_t>(Capacity);
        std::memcpy(Text, field + 1, Capacity);
    }

    size_t size() const { return Length; }
    bool empty() const { return Length == 0; }
    const char* data() const { return reinterpret_cast<const char*>(Text); }
    std::string_view view() const { return {data(), Length}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    friend bool operator==(const TFieldText& a, std::string_view b) { return a.view() == b; }

  private:
    uint8_t Length = 0;
    // Bytes past Length are left as they are; unsigned char makes copying them well defined.
    unsigned char Text[Capacity];
};

template <size_t Capacity>
std::string operator+(std::string_view a, const TFieldText<Capacity>& b) {
    std::string joined;
    joined.reserve(a.size() + b.size());
    joined.append(a).append(b.view());
    return joined;
}

} // namespace core
