#include "core/search/phrasesearch.h"

#include "core/search/bodyscan.h"
#include "core/search/searchbodies.h"

#include "core/catalogue/bodyref.h"
#include "core/catalogue/catalogue.h"

namespace core {

void FreeHits(THitList& hits) {
    THitList().swap(hits);
}

namespace {

// The first catalogue field that holds the phrase, in the order author, title, keywords.
bool FieldHit(const TArticle& article, std::string_view phrase, uint16_t searchIn, THitKind& kind) {
    if ((searchIn & siAuthor) != 0 && ContainsPhrase(article.Author, phrase)) {
        kind = hkAuthor;
    } else if ((searchIn & siTitle) != 0 && ContainsPhrase(article.Title, phrase)) {
        kind = hkTitle;
    } else if ((searchIn & siKeywords) != 0 && ContainsPhrase(article.Keywords, phrase)) {
        kind = hkKeywords;
    } else {
        return false;
    }
    return true;
}

} // namespace

TSearchResult SearchCatalogue(const TCatalogue& catalogue, std::string_view upperPhrase,
                              uint16_t searchIn, const std::string& directory,
                              const TSearchProgress& progress) {
    TSearchResult result;
    const TPhraseScanner scanner(upperPhrase);
    TSearchBodies bodies(directory);
    TBodyMatch match;
    for (int d = 1; d <= catalogue.Count(); ++d) {
        const TDepartment& department = catalogue.Department(d);
        for (int a = 1; a <= department.Count; ++a) {
            const auto dept = static_cast<uint8_t>(d), number = static_cast<uint8_t>(a);
            if (progress) progress(dept, number, static_cast<uint16_t>(result.Hits.size()));
            const TArticle& article = department.Article(a);
            THitKind kind = hkBody;
            if (FieldHit(article, upperPhrase, searchIn, kind)) {
                result.Hits.push_back({dept, number, kind, {}, {}, {}});
                continue;
            }
            if ((searchIn & siBody) == 0) continue;
            std::string_view text;
            std::string problem;
            if (!bodies.Read(article.Body, text, problem)) {
                result.Unsearched.push_back(
                    {dept, number, article.Body.FileName, std::move(problem)});
                continue;
            }
            if (ScanBody(text, scanner, match)) {
                result.Hits.push_back({dept, number, hkBody, std::move(match.Before),
                                       std::move(match.Line), std::move(match.After)});
            }
        }
    }
    return result;
}

} // namespace core
