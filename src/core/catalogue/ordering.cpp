#include "core/catalogue/ordering.h"

#include "core/catalogue/catalogue.h"
#include "core/common/text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace core {

namespace {

// Keys from here on are outside the range: their articles go last, in loaded order.
constexpr uint16_t NoKey = 999;

// A title upper-cased once for the sort, as big-endian words padded with zero bytes: words
// compared as numbers order as the bytes do, and the padding puts a leading part first.
struct TTitleKey {
    static constexpr size_t Words = (MaxTitle + 7) / 8;
    uint64_t Word[Words];
    uint8_t Length;
};

// Eight bytes at a time: a byte turns upper case when it is below 0x80 and its low seven bits
// lie in a..z (the sums stay inside their bytes, so no carry crosses into the next one).
uint64_t UpperWord(uint64_t bytes) {
    constexpr uint64_t Ones = 0x0101010101010101u, High = 0x8080808080808080u;
    const uint64_t low = bytes & ~High;
    const uint64_t atLeastA = low + (0x80 - 'a') * Ones;
    const uint64_t pastZ = low + (0x80 - 'z' - 1) * Ones;
    const uint64_t lower = atLeastA & ~pastZ & ~bytes & High;
    return bytes ^ (lower >> 2);
}

TTitleKey MakeTitleKey(const TFieldText<MaxTitle>& title) {
    unsigned char bytes[TTitleKey::Words * 8] = {};
    std::memcpy(bytes, title.data(), title.size());
    TTitleKey key;
    for (size_t w = 0; w < TTitleKey::Words; ++w) {
        uint64_t word;
        std::memcpy(&word, bytes + 8 * w, 8);
        // The first byte most significant, whatever the machine's byte order.
        if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
        key.Word[w] = UpperWord(word);
    }
    key.Length = static_cast<uint8_t>(title.size());
    return key;
}

bool UpperTitleLess(const TTitleKey& a, const TTitleKey& b) {
    for (size_t w = 0; w < TTitleKey::Words; ++w)
        if (a.Word[w] != b.Word[w]) return a.Word[w] < b.Word[w];
    return a.Length < b.Length;
}

} // namespace

// The rule is the one repeated selection passes give (each pass takes the best article not
// yet taken, the lower position among equals), which is a stable sort by these keys.
void SortDepartment(TDepartment& department) {
    const size_t count = static_cast<size_t>(department.Count);
    const bool byWeight = department.OrderByWeight;
    // The keys side by side, by position, read once from the articles: the comparisons stay
    // in a few cache lines instead of one per article. By weight the rank decides alone: key,
    // then heavier first, then position (what no pass could choose keeps its place).
    std::array<uint64_t, MaxArticles> rank;
    std::array<TTitleKey, MaxArticles> titles;
    for (size_t i = 0; i < count; ++i) {
        const TArticle& article = department.Articles[department.Order[i]];
        const uint64_t key = std::min(article.OrderKey, NoKey);
        if (byWeight) {
            const uint64_t lighter = key == NoKey ? 0 : 0xFFFFu - article.OrderWeight;
            rank[i] = key << 24 | lighter << 8 | i;
        } else {
            rank[i] = key << 8 | (key == NoKey ? i : 0);
            if (key != NoKey) titles[i] = MakeTitleKey(article.Title);
        }
    }
    // Ranks are equal only for titles under one key below NoKey.
    const auto before = [&](size_t x, size_t y) {
        if (rank[x] != rank[y]) return rank[x] < rank[y];
        return UpperTitleLess(titles[x], titles[y]);
    };
    // Inserting each after every equal one keeps the sort stable; for at most 64 articles
    // that is enough, and it allocates nothing. Records mostly come in their order already,
    // so the end is tried before searching.
    std::array<size_t, MaxArticles> order{};
    for (size_t i = 0; i < count; ++i) {
        const auto end = order.begin() + static_cast<std::ptrdiff_t>(i);
        if (i == 0 || !before(i, order[i - 1])) {
            *end = i;
            continue;
        }
        const auto at = std::upper_bound(order.begin(), end - 1, i, before);
        std::move_backward(at, end, end + 1);
        *at = i;
    }

    // Position p takes the article that stood at position order[p]; the articles stay put.
    const std::array<uint8_t, MaxArticles> was = department.Order;
    for (size_t p = 0; p < count; ++p)
        department.Order[p] = was[order[p]];
}

void SortArticles(std::vector<TArticle>& articles, bool orderByWeight) {
    // As SortDepartment ranks them, with the loaded position left to the stable sort.
    struct TRank {
        uint32_t Rank;
        TTitleKey Title;
    };
    std::vector<TRank> ranks(articles.size());
    for (size_t i = 0; i < articles.size(); ++i) {
        const TArticle& article = articles[i];
        const uint32_t key = std::min(article.OrderKey, NoKey);
        if (orderByWeight) {
            const uint32_t lighter = key == NoKey ? 0 : 0xFFFFu - article.OrderWeight;
            ranks[i].Rank = key << 16 | lighter;
        } else {
            ranks[i].Rank = key << 16;
            if (key != NoKey) ranks[i].Title = MakeTitleKey(article.Title);
        }
    }
    const auto before = [&](size_t x, size_t y) {
        if (ranks[x].Rank != ranks[y].Rank) return ranks[x].Rank < ranks[y].Rank;
        // Titles decide only under one key below NoKey, by weight never.
        if (orderByWeight || ranks[x].Rank >> 16 == NoKey) return false;
        return UpperTitleLess(ranks[x].Title, ranks[y].Title);
    };
    std::vector<size_t> order(articles.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), before);
    std::vector<TArticle> sorted;
    sorted.reserve(articles.size());
    for (size_t i : order)
        sorted.push_back(std::move(articles[i]));
    articles = std::move(sorted);
}

} // namespace core
