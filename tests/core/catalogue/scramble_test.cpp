/*
 * Checks Descramble against a byte-by-byte model that XORs data with a repeating key of 136
 * characters. The tests cover lengths around the key's wrap, each vector width, and the key
 * position at which a call starts.
 */
#include "core/catalogue/scramble.h"

#include "build_settings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace core;

namespace {

// Byte i (from 0) is combined with key character (i mod 136), counting from 0.
std::vector<uint8_t> SlowScramble(std::vector<uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(bytes[i] ^ static_cast<uint8_t>(ScrambleKey[i % 136]));
    }
    return bytes;
}

} // namespace

TEST(Descramble, MatchesTheKeyPositionsAtEveryLength) {
    // Lengths sit just below, on and just above one and two key lengths, 136 and 272, where a
    // wrong wrap would show.
    const size_t lengths[] = {0, 1, 7, 135, 136, 137, 250, 271, 272, 273, 1000, 12500};
    for (size_t length : lengths) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> bytes(length);
        for (size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<uint8_t>(i * 31 + 7);
        std::vector<uint8_t> scrambled = bytes;
        Descramble(scrambled.data(), scrambled.size());
        EXPECT_EQ(scrambled, SlowScramble(bytes));
        // XOR with the same key bytes undoes itself, so a second pass from the same start must
        // restore the input.
        Descramble(scrambled.data(), scrambled.size());
        EXPECT_EQ(scrambled, bytes);
    }
}

// In vectors of every width, the key wrapping within a block and past the ring of whole
// vectors (1088 bytes).
TEST(Descramble, InEveryWidth) {
    std::vector<uint8_t> bytes(3000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + 5);
    for (const TVectorWidth width :
         {TVectorWidth::Narrow, TVectorWidth::Avx2, TVectorWidth::Avx512}) {
        // 1088 is 8 keys of 136 bytes and also 17 blocks of 64, so key and blocks line up again
        // there. 3000 goes round twice and leaves 824 bytes over.
        for (const size_t length : {size_t{0}, size_t{17}, size_t{1088}, size_t{3000}}) {
            SCOPED_TRACE(testing::Message()
                         << "width " << static_cast<int>(width) << ", " << length << " bytes");
            const std::vector<uint8_t> in(bytes.begin(), bytes.begin() + static_cast<long>(length));
            std::vector<uint8_t> out = in;
            Descramble(out.data(), length, width);
            EXPECT_EQ(out, SlowScramble(in));
        }
    }
}

TEST(Descramble, SecondRecordStartsAtKeyCharacter115) {
    // Zero bytes XORed with the key come out as the key, so the output shows which key character
    // each offset used. Offset 250 is 136 + 114, hence index 114, the 115th character.
    std::vector<uint8_t> table(500, 0);
    Descramble(table.data(), table.size());
    EXPECT_EQ(table[0], static_cast<uint8_t>(ScrambleKey[0]));
    EXPECT_EQ(table[136], static_cast<uint8_t>(ScrambleKey[0]));
    EXPECT_EQ(table[250], static_cast<uint8_t>(ScrambleKey[114]));
}

TEST(Descramble, EveryCallStartsAtTheFirstKeyCharacter) {
    std::vector<uint8_t> a(10, 0), b(10, 0);
    Descramble(a.data(), 5);
    // The key position is not carried between calls, so splitting a buffer changes the result:
    // a[5] meets key index 0, while b[5] meets index 5.
    Descramble(a.data() + 5, 5);
    Descramble(b.data(), 10);
    EXPECT_EQ(a[5], static_cast<uint8_t>(ScrambleKey[0]));
    EXPECT_EQ(b[5], static_cast<uint8_t>(ScrambleKey[5]));
}
