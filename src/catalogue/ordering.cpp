#include "catalogue/ordering.h"

#include "catalogue/catalogue.h"
#include "common/text.h"

#include <algorithm>
#include <cstring>

namespace {

// Keys from here on are outside the range: their articles go last, in loaded order.
constexpr uint16_t NoKey = 999;

// Byte-wise unsigned comparison of the upper-cased titles, without making upper-case copies;
// a leading part of a longer title is the smaller.
bool UpperTitleLess(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    // Titles often share their start: equal words need no case test.
    size_t i = 0;
    while (i + 8 <= common && std::memcmp(a.data() + i, b.data() + i, 8) == 0)
        i += 8;
    for (; i < common; ++i) {
        if (a[i] == b[i]) continue;
        const auto x = static_cast<unsigned char>(UpperChar(a[i]));
        const auto y = static_cast<unsigned char>(UpperChar(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

} // namespace

// The rule is the one repeated selection passes give (each pass takes the best article not
// yet taken, the lower position among equals), which is a stable sort by these keys.
void SortDepartment(int number) {
    TDepartment& department = Department(number);
    const size_t count = static_cast<size_t>(department.Count);
    std::array<size_t, MaxArticles> order{};
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    const bool byWeight = department.OrderByWeight;
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count),
                     [&](size_t x, size_t y) {
                         const TArticle& a = department.Articles[x];
                         const TArticle& b = department.Articles[y];
                         // What no pass could choose (keys of 999 and above) follows in
                         // loaded order.
                         const uint16_t keyA = std::min(a.OrderKey, NoKey);
                         const uint16_t keyB = std::min(b.OrderKey, NoKey);
                         if (keyA != keyB) return keyA < keyB;
                         if (keyA == NoKey) return false;
                         if (byWeight) return a.OrderWeight > b.OrderWeight;
                         return UpperTitleLess(a.Title, b.Title);
                     });

    // Position p takes the article loaded at order[p]: follow each cycle of the permutation,
    // moving every article once.
    std::array<bool, MaxArticles> placed{};
    for (size_t start = 0; start < count; ++start) {
        if (placed[start] || order[start] == start) continue;
        TArticle held = std::move(department.Articles[start]);
        size_t at = start;
        while (order[at] != start) {
            department.Articles[at] = std::move(department.Articles[order[at]]);
            placed[at] = true;
            at = order[at];
        }
        department.Articles[at] = std::move(held);
        placed[at] = true;
    }
}
