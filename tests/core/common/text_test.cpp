/*
 * Checks the number-to-text helpers at the limits of their types, and the upper-casing and
 * case-blind comparison that change ASCII letters only. Bytes outside a to z, zero bytes included,
 * must pass through untouched.
 */
#include "core/common/text.h"

#include <gtest/gtest.h>

#include <climits>

using namespace core;

TEST(WordText, GivesDigitsOnly) {
    struct Case {
        uint16_t Value;
        // 32768 and 65535 would come out negative if the value were treated as signed 16-bit.
        const char* Text;
    } cases[] = {{0, "0"}, {7, "7"}, {10, "10"}, {999, "999"}, {32768, "32768"}, {65535, "65535"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(WordText(c.Value), c.Text);
    }
}

TEST(LongText, GivesSignAndDigits) {
    struct Case {
        int32_t Value;
        // INT32_MIN is the special one: its positive counterpart does not fit in 32 bits, so
        // negating it first would overflow.
        const char* Text;
    } cases[] = {{0, "0"},
                 {1, "1"},
                 {-1, "-1"},
                 {65536, "65536"},
                 {-40, "-40"},
                 {INT32_MAX, "2147483647"},
                 {INT32_MIN, "-2147483648"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(LongText(c.Value), c.Text);
    }
}

TEST(UpperCopy, ChangesOnlyAsciiLetters) {
    struct Case {
        std::string In, Out;
    } cases[] = {
        {"abc-xyz", "ABC-XYZ"},
        {"", ""},
        {"Reviews 1994!", "REVIEWS 1994!"},
        {"caf\x82", "CAF\x82"}, // e acute stays as it is
        {std::string("a\0b", 3), std::string("A\0B", 3)},
        {"`{@[", "`{@["}, // the neighbours of the letter ranges
        {"\xE1\xFF", "\xE1\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.In);
        EXPECT_EQ(UpperCopy(c.In), c.Out);
        // A text and its upper-cased copy must count as the same, which ties the two functions
        // together.
        EXPECT_TRUE(SameUpper(c.In, c.Out));
    }
}

TEST(SameUpper, ComparesLengthAndUpperBytes) {
    struct Case {
        const char* A;
        const char* B;
        // "[" and "{" differ only in bit 0x20, just as upper and lower case letters do, so folding
        // by that bit alone would wrongly match them.
        bool Same;
    } cases[] = {{"Reviews", "REVIEWS", true},
                 {"Reviews", "Review", false},
                 {"a", "b", false},
                 {"\x82", "\x90", false},
                 {"", "", true},
                 {"[", "{", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.A) + " / " + c.B);
        EXPECT_EQ(SameUpper(c.A, c.B), c.Same);
    }
}
