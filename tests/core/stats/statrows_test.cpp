// The statistics row text and the order of the row list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stats/statrows.h"

using namespace core;

namespace {

// Padding is counted, so a case shows its column widths: "News" and Spaces(34) fill the label
// field of 38.
std::string Spaces(size_t n) {
    return std::string(n, ' ');
}

// The label is padded on the right to 38 characters, the count on the left to 4 and the sum on the
// left to 6. These are minimum widths: a longer value is written whole and pushes the rest to the
// right, as the count 65535 does by one column.
TEST(StatRowText, FieldsStandWhereTheReportsShowThem) {
    const std::string longLabel(45, 'L');
    struct Case {
        const char* Name;
        std::string Label;
        uint16_t Count;
        int64_t Bytes;
        std::string Row;
    } cases[] = {
        {"News, 3 articles, five-digit sum", "News", 3, 12345,
         "News" + Spaces(34) + "   3 Articles;  12345 bytes"},
        {"label of exactly 38", std::string(38, 'x'), 1600, 0,
         std::string(38, 'x') + "1600 Articles;      0 bytes"},
        {"empty label", "", 0, 999999, Spaces(38) + "   0 Articles; 999999 bytes"},
        {"label over 38 stays whole, the fields move right", longLabel, 12, 4096,
         longLabel + "  12 Articles;   4096 bytes"},
        {"seven-digit sum widens its field", "Big", 2, 1234567,
         "Big" + Spaces(35) + "   2 Articles; 1234567 bytes"},
        {"sum beyond 32 bits", "Huge", 2, 8589934590,
         "Huge" + Spaces(34) + "   2 Articles; 8589934590 bytes"},
        {"five-digit count", "Many", 65535, 1,
         "Many" + Spaces(34) + "65535 Articles;      1 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(StatRowText(c.Label, c.Count, c.Bytes), c.Row);
        // The inner parentheses keep the commas between the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((TStatRow{c.Label, c.Count, c.Bytes}.Text()), c.Row);
    }
    // 38 for the label, 4 for the count, 10 for " Articles;", 7 for a space and the sum, 6 for "
    // bytes".
    EXPECT_EQ(StatRowText("News", 3, 12345).size(), 65u);
}

// Rows are placed by Bytes: a larger sum goes ahead, an equal one behind those already there, so
// a, b, c with 7, 30, 7 read b, a, c. Bytes needs its 64 bits, as 8589934590 cut to a signed
// 32-bit value would be -2 and sort below 5.
TEST(StatRowList, RowsStandByTheirTrueSumLargestFirstTiesInInsertionOrder) {
    const std::string longLabel(45, 'L');
    struct Case {
        const char* Name;
        std::vector<TStatRow> Inserted;
        std::vector<std::string> Order; // labels
    } cases[] = {
        {"equal sums keep their order",
         {{"A", 1, 100}, {"B", 2, 100}, {"C", 3, 100}},
         {"A", "B", "C"}},
        {"sums differing in the last digit",
         {{"Low", 1, 12345}, {"High", 1, 12346}},
         {"High", "Low"}},
        // Read from characters 54 to 59, this row's figure would be "es;  5" (0).
        {"a long label is placed by its sum",
         {{"Short", 1, 40000}, {longLabel, 1, 50000}},
         {longLabel, "Short"}},
        // Read from the text, the seven-digit sum would count as 100000.
        {"a seven-digit sum stands above a six-digit one",
         {{"Six", 1, 999999}, {"Seven", 1, 1000000}, {"Five", 1, 100001}},
         {"Seven", "Six", "Five"}},
        {"sums beyond 32 bits", {{"Small", 1, 5}, {"Huge", 2, 8589934590}}, {"Huge", "Small"}},
        {"mixed, with ties among others",
         {{"a", 1, 7}, {"b", 1, 30}, {"c", 1, 7}, {"d", 1, 0}, {"e", 1, 30}, {"f", 1, 7}},
         {"b", "e", "a", "c", "f", "d"}},
        {"nothing inserted", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TStatRowList list;
        for (const TStatRow& row : c.Inserted)
            list.Insert(row);
        std::vector<std::string> order;
        for (int i = 0; i < list.GetCount(); ++i)
            order.push_back(list.At(i).Label);
        // Comparing whole vectors also catches a lost or doubled row.
        EXPECT_EQ(order, c.Order);
    }
}

} // namespace
