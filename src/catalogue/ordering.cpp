#include "catalogue/ordering.h"

#include "catalogue/catalogue.h"
#include "common/text.h"

#include <algorithm>
#include <cstring>

namespace {

// Keys from here on are outside the range; they stand for "nothing chosen yet".
constexpr uint16_t NoKey = 999;

// Byte-wise unsigned comparison; a leading part of a longer title is the smaller.
bool TitleLess(const std::string& a, const std::string& b) {
    size_t common = std::min(a.size(), b.size());
    int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
    return order < 0 || (order == 0 && a.size() < b.size());
}

} // namespace

// Repeated selection passes: each pass takes the best article not yet taken, and among
// equals the one at the lower position, so equal articles keep their loaded order.
void SortDepartment(int number) {
    TDepartment& department = Department(number);
    const size_t count = static_cast<size_t>(department.Count);
    std::array<std::string, MaxArticles> upperTitles;
    std::array<bool, MaxArticles> taken{};
    for (size_t i = 0; i < count; ++i)
        upperTitles[i] = UpperCopy(department.Articles[i].Title);

    std::array<size_t, MaxArticles> order{};
    size_t placed = 0;
    for (;;) {
        bool chosen = false;
        size_t best = 0;
        uint16_t bestKey = NoKey;
        const std::string* bestTitle = nullptr;
        uint16_t bestWeight = 0;
        for (size_t i = 0; i < count; ++i) {
            if (taken[i]) continue;
            const TArticle& article = department.Articles[i];
            bool better;
            if (article.OrderKey < bestKey) {
                better = true;
            } else if (!chosen || article.OrderKey != bestKey) {
                better = false;
            } else if (department.OrderByWeight) {
                better = article.OrderWeight > bestWeight;
            } else {
                better = TitleLess(upperTitles[i], *bestTitle);
            }
            if (better) {
                chosen = true;
                best = i;
                bestKey = article.OrderKey;
                bestTitle = &upperTitles[i];
                bestWeight = article.OrderWeight;
            }
        }
        if (!chosen) break;
        taken[best] = true;
        order[placed++] = best;
    }
    // What no pass could choose (keys of 999 and above) follows in loaded order.
    for (size_t i = 0; i < count; ++i) {
        if (!taken[i]) order[placed++] = i;
    }

    std::array<TArticle, MaxArticles> result;
    for (size_t p = 0; p < count; ++p)
        result[p] = std::move(department.Articles[order[p]]);
    for (size_t p = 0; p < count; ++p)
        department.Articles[p] = std::move(result[p]);
}
