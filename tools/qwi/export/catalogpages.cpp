/*
 * Builds the two kinds of contents page, the archive's table of magazines and a magazine's list of
 * departments and articles, and defines the folder and file names that their links use. The
 * exporter stores its pages under names from the same two functions, which is what keeps the links
 * working. Both pages are returned as strings and follow the order of the loaded data.
 */
#include "export/catalogpages.h"

#include "core/stats/statcount.h"
#include "cp437.h"
#include "export/htmltext.h"
#include "export/page.h"

namespace qwi {
using namespace core;

// Index 0 gives m1. The number is the magazine's place in the archive, so the index page and the
// exporter must go through the same archive in the same order.
std::string MagazineFolder(size_t index) {
    return "m" + std::to_string(index + 1);
}

// Both numbers are 1-based. The hyphen keeps department 1, article 12 (1-12.html) apart from
// department 11, article 2 (11-2.html).
std::string ArticleFile(int department, int article) {
    return std::to_string(department) + "-" + std::to_string(article) + ".html";
}

std::string IndexPageHtml(const TArchive& archive) {
    // The root is empty because this page lies at the top of the site; pages in a magazine's
    // folder pass "../" instead.
    std::string out = PageStart("Magazine archive", "");
    out += "<h1>Magazine archive</h1>\n<p>" +
           Counted(static_cast<long long>(archive.size()), "magazine", "magazines") + ".</p>\n";
    out += "<div class=\"wide\">\n<table>\n<thead>\n<tr><th scope=\"col\">Magazine</th>"
           "<th scope=\"col\">Issue files</th><th scope=\"col\" class=\"num\">Articles</th>"
           "<th scope=\"col\" class=\"num\">Bytes</th></tr>\n</thead>\n<tbody>\n";
    for (size_t m = 0; m < archive.size(); ++m) {
        const TExportMagazine& magazine = archive[m];
        // One count supplies both the article and the byte column of the row.
        const TMiscTotals totals = CountMisc(magazine.Catalogue);
        std::string files;
        // The separator is added only when a name is already there, so one file shows without a
        // comma and none leaves the cell empty. Names are made visible first and escaped last.
        for (const std::string& name : IssueFiles(magazine.Catalogue))
            files += (files.empty() ? "" : ", ") + HtmlEscape(core::VisibleName(name));
        out += "<tr><td><a href=\"" + MagazineFolder(m) + "/" + IndexPage + "\">" +
               HtmlEscape(magazine.Name) + "</a></td><td>" + files + "</td><td class=\"num\">" +
               std::to_string(totals.Articles) + "</td><td class=\"num\">" + SumText(totals.Bytes) +
               "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n</div>\n";
    return out + PageEnd();
}

std::string MagazinePageHtml(const TExportMagazine& magazine) {
    const std::string name = HtmlEscape(magazine.Name);
    std::string out = PageStart(name, "../");
    out += "<h1>" + name + "</h1>\n<p>" + Counted(magazine.ArticleCount(), "article", "articles") +
           " in " + Counted(magazine.Catalogue.Count(), "department", "departments") +
           ". <a href=\"" + StatsPage + "\">Statistics of " + name + "</a></p>\n";
    const TCatalogue& catalogue = magazine.Catalogue;
    // With a single department the list of jumps would hold one link to the section right below
    // it, so it is left out.
    if (catalogue.Count() > 1) {
        out += "<nav aria-label=\"Departments\">\n<ul class=\"departments\">\n";
        for (int d = 1; d <= catalogue.Count(); ++d)
            out += "<li><a href=\"#d" + std::to_string(d) + "\">" +
                   ShownTitle(catalogue.Department(d).Name) + "</a></li>\n";
        out += "</ul>\n</nav>\n";
    }
    for (int d = 1; d <= catalogue.Count(); ++d) {
        const TDepartment& department = catalogue.Department(d);
        // The id is the target of the links in the list above and of the Department field on every
        // article page.
        out += "<section>\n<h2 id=\"d" + std::to_string(d) + "\">" + ShownTitle(department.Name) +
               "</h2>\n<ol class=\"topics\">\n";
        // The loop counter is the article's number in its department and so also picks the file
        // that the exporter writes for it.
        for (int a = 1; a <= department.Count; ++a) {
            const TArticle& article = department.Article(a);
            out += "<li><a href=\"" + ArticleFile(d, a) + "\">" + ShownTitle(article.Title) +
                   "</a> <span class=\"about\">" + ShownAuthor(article.Author) + " · " +
                   HtmlField(article.Date) + " · " + Counted(article.Body.Length, "byte", "bytes") +
                   "</span></li>\n";
        }
        out += "</ol>\n</section>\n";
    }
    return out + PageEnd();
}

} // namespace qwi
