/*
 * Prepares loaded magazines for the exporters: it names them, finds the record of the index file
 * behind each article, and reads the article bodies. The catalogue keeps file names relative to
 * the magazine's directory, and PathIn joins the two whenever a file is opened or named with its
 * place. NumberRecords needs the magazine's directory and catalogue in place and has to run before
 * ArticlePlace can give record numbers. ReadExportBody puts the reason for an unreadable body into
 * its result as text for the reader.
 */
#include "export/archive.h"

#include "core/body/bodyread.h"
#include "core/body/lines.h"
#include "core/common/runerror.h"
#include "cp437.h"
#include "indexreader.h"

#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace qwi {
using namespace core;

namespace {

// The reader's words for a body it cannot show.
constexpr char ChecksumErrorText[] = "Checksum error while reading article";
constexpr char DamagedArticleText[] = "This article is damaged and cannot be shown";

// What identifies a record of a file among the others: where and how its body is stored,
// and its title.
using TRecordKey = std::tuple<uint32_t, uint32_t, uint32_t, bool, bool, bool, std::string>;

// The file name is not part of the key, so keys are comparable only within one file; NumberRecords
// keeps them apart by file.
TRecordKey KeyOf(const TBodyRef& body, std::string_view title) {
    return {body.Offset,    body.Length,      body.Checksum,     body.Packed,
            body.Scrambled, body.HasChecksum, std::string(title)};
}

} // namespace

int TExportMagazine::ArticleCount() const {
    int count = 0;
    for (int d = 1; d <= Catalogue.Count(); ++d)
        count += Catalogue.Department(d).Count;
    return count;
}

std::string PathIn(const std::string& directory, const std::string& name) {
    // Avoids a "./" prefix and a doubled slash: "." with "A" gives "A", and both "mag" and "mag/"
    // give "mag/A".
    if (directory.empty() || directory == ".") return name;
    return directory.back() == '/' ? directory + name : directory + '/' + name;
}

TBodyRef TExportMagazine::BodyOf(const TArticle& article) const {
    // Works on a copy, as the catalogue's own entry must keep the bare file name that
    // NumberRecords and IssueFiles go by.
    TBodyRef body = article.Body;
    body.FileName = PathIn(Directory, article.Body.FileName);
    return body;
}

std::string MagazineName(const std::string& directory) {
    std::filesystem::path path(directory);
    std::string name = path.lexically_normal().filename().string();
    // A trailing slash leaves no last component, and "." or ".." would be no name, so the absolute
    // path is asked instead. For "mags/1/" that path still ends in a slash, and its parent gives
    // "1". The root directory has no name even then and becomes "magazine".
    if (name.empty() || name == "." || name == "..") {
        std::error_code ignored;
        const std::filesystem::path whole = std::filesystem::absolute(path, ignored);
        name = whole.lexically_normal().filename().string();
        if (name.empty()) name = whole.lexically_normal().parent_path().filename().string();
    }
    if (name.empty()) name = "magazine";
    return core::VisibleName(name);
}

std::string ArticlePlace(const TExportMagazine& magazine, int department, int article) {
    const TArticle& entry = magazine.Article(department, article);
    // 0 means that no record was found; the place is then given without a number.
    const uint16_t record = magazine.Record(department, article);
    return core::VisibleName(PathIn(magazine.Directory, entry.Body.FileName)) +
           (record != 0 ? " record " + std::to_string(record) : std::string()) + " (article " +
           std::to_string(department) + "." + std::to_string(article) + ", " +
           FieldText(entry.Title) + ")";
}

void NumberRecords(TExportMagazine& magazine) {
    const TCatalogue& catalogue = magazine.Catalogue;
    magazine.Records.assign(static_cast<size_t>(catalogue.Count()), {});
    // The record numbers of each file by key, taken in order as the articles claim them.
    std::map<std::string, std::map<TRecordKey, std::vector<uint16_t>>> files;
    for (const std::string& name : IssueFiles(catalogue)) {
        auto& numbers = files[name];
        try {
            const TIndexRecords records = ReadIndexRecords(PathIn(magazine.Directory, name));
            for (size_t r = 0; r < records.Image.Entries.size(); ++r) {
                const TIndexEntry& entry = records.Image.Entries[r];
                // Cut to MaxTitle before it enters the key, because it has to equal the title that
                // the catalogue holds.
                const std::string title = entry.Title.substr(0, MaxTitle);
                // Records count from 1, which leaves 0 free to mean none.
                numbers[KeyOf(entry.Body, title)].push_back(static_cast<uint16_t>(r + 1));
            }
        } catch (const std::exception&) {
            // A file gone since loading: its articles show no record number.
        }
    }
    // Articles of a department stand in their slots in the order they were filed in, which
    // is file order; the first unclaimed record of the same key is theirs.
    std::map<std::pair<std::string, TRecordKey>, size_t> claimed;
    for (int d = 1; d <= catalogue.Count(); ++d) {
        const TDepartment& department = catalogue.Department(d);
        // Numbers are gathered by storage slot first, since records are claimed in filing order
        // and not in the order shown.
        std::array<uint16_t, MaxArticles> bySlot{};
        for (int slot = 0; slot < department.Count; ++slot) {
            const TArticle& article = department.Articles[static_cast<size_t>(slot)];
            const TRecordKey key = KeyOf(article.Body, article.Title);
            const auto& numbers = files[article.Body.FileName][key];
            // Counts the claims per file and key across all departments. If records 3 and 7 have
            // the same key, the first article asking gets 3, the second 7, and a third stays at 0.
            size_t& next = claimed[{article.Body.FileName, key}];
            if (next < numbers.size()) bySlot[static_cast<size_t>(slot)] = numbers[next++];
        }
        // Turns slots into the order shown: if Order starts with 2, article 1 gets the number
        // found for slot 2.
        for (int a = 1; a <= department.Count; ++a)
            magazine.Records[static_cast<size_t>(d - 1)][static_cast<size_t>(a - 1)] =
                bySlot[department.Order[static_cast<size_t>(a - 1)]];
    }
}

// The set drops repeats and sorts the names, so each file is listed once, in an order that does
// not depend on the articles.
std::vector<std::string> IssueFiles(const TCatalogue& catalogue) {
    std::set<std::string> names;
    for (int d = 1; d <= catalogue.Count(); ++d) {
        const TDepartment& department = catalogue.Department(d);
        for (int a = 1; a <= department.Count; ++a)
            names.insert(department.Article(a).Body.FileName);
    }
    return {names.begin(), names.end()};
}

TArticleBody ReadExportBody(const TExportMagazine& magazine, const TArticle& article) {
    TArticleBody result;
    const TBodyRef body = magazine.BodyOf(article);
    std::string text;
    TBodyOutcome outcome;
    // Only TRunError becomes a message in the result; any other exception leaves the function.
    try {
        outcome = ReadArticleBody(body, text);
    } catch (const TRunError& error) {
        result.Problem = CannotOpenText(core::VisibleName(article.Body.FileName), error);
        return result;
    }
    // The text read is used for BodyOk alone; the other outcomes give a reason and no lines, so a
    // body that failed its checksum is not shown in part.
    switch (outcome) {
    case BodyOk:
        result.Readable = true;
        result.Lines = SplitArticleLines(text);
        break;
    case BodyChecksumFailed:
        result.Problem = ChecksumErrorText;
        break;
    case BodyDamaged:
        result.Problem = DamagedArticleText;
        break;
    case BodyReadFailed:
        result.Problem =
            "The article could not be read from " + core::VisibleName(article.Body.FileName) + ".";
        break;
    }
    return result;
}

} // namespace qwi
