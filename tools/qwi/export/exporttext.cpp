// The text form: OUTDIR/<magazine>/<department>/<NN title>.txt for every article, in UTF-8
// with LF line ends as qwi cat gives it, and an INDEX.txt per magazine.
#include "export/exporter.h"
#include "export/exportnames.h"
#include "export/outdir.h"

#include "core/stats/statcount.h"
#include "cp437.h"

#include <cstdio>

namespace qwi {
using namespace core;

namespace {

constexpr char IndexFile[] = "INDEX.txt";

// Pads to two digits so that files sorted by name keep the article order: 7 becomes 07, while 100
// stays 100.
std::string TwoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Each line gets a line end, the last one too; a body without lines gives an empty file.
std::string ArticleText(const TArticleBody& body) {
    std::string text;
    for (const std::string& line : body.Lines)
        text += Cp437ToUtf8(line, TControlBytes::GlyphsButTab) + '\n';
    return text;
}

} // namespace

// Names are kept distinct at each level by a set of its own: magazines in the archive, departments
// in a magazine, articles in a department. Unlike the site, an article whose body cannot be read
// gets no file, only a line in the index.
size_t ExportText(const TArchive& archive, TOutputDir& out, const TExportReport& report) {
    TNameSet magazines;
    size_t done = 0, unreadable = 0;
    for (const TExportMagazine& magazine : archive) {
        const std::string folder = magazines.Take(magazine.Name);
        out.MakeFolder(folder);
        TNameSet departments;
        // Claims the index's name before any department can. A department called "index.txt" then
        // becomes "index.txt (2)"; otherwise its folder would stand where the index file is
        // written at the end.
        departments.Take(IndexFile);
        const TCatalogue& catalogue = magazine.Catalogue;
        // The index is gathered in memory while the articles are written. It shows names and
        // titles as the magazine has them, while the folders carry the cleaned form.
        std::string index = magazine.Name + "\n";
        for (int d = 1; d <= catalogue.Count(); ++d) {
            const TDepartment& department = catalogue.Department(d);
            const std::string name = departments.Take(FieldText(department.Name));
            out.MakeFolder(folder + "/" + name);
            index += "\n" + FieldText(department.Name) + "\n";
            // A fresh set for each department, as equal names in different folders do not clash.
            TNameSet articles;
            for (int a = 1; a <= department.Count; ++a) {
                const TArticle& article = department.Article(a);
                const std::string number = TwoDigits(a);
                const TArticleBody body = ReadExportBody(magazine, article);
                index += "  " + number + "  " + FieldText(article.Title) + "  -  " +
                         (article.Author.empty() ? std::string(UnlistedAuthor)
                                                 : FieldText(article.Author)) +
                         "  -  ";
                if (body.Readable) {
                    // The suffix is passed separately so that a long title is cut before it and
                    // the name still ends in .txt. Article 3 titled "A/B" becomes "03 A_B.txt".
                    // The path is relative to the magazine's folder, as the index lists it.
                    const std::string file =
                        name + "/" + articles.Take(number + " " + FieldText(article.Title), ".txt");
                    out.Write(folder + "/" + file, ArticleText(body));
                    index += file + "\n";
                } else {
                    ++unreadable;
                    index += "not written: " + body.Problem + "\n";
                    if (report.Problem)
                        report.Problem(ArticlePlace(magazine, d, a) + ": " + body.Problem);
                }
                if (report.Progress) report.Progress(++done, magazine.Name);
            }
        }
        // Written after all departments, when each article's file name or the reason it has none
        // is known.
        out.Write(folder + "/" + IndexFile, index);
    }
    return unreadable;
}

} // namespace qwi
