/*
 * Builds one article's page as a single string, from the heading and field list through the text
 * to the links beside it. Nothing is read or written here: the caller passes in the body it has
 * already loaded and stores the result. Magazine text is escaped once, as it enters the page, so
 * the small helpers pass finished markup along.
 */
#include "export/articlepage.h"

#include "cp437.h"
#include "export/catalogpages.h"
#include "export/htmltext.h"
#include "export/page.h"

namespace qwi {
using namespace core;

std::string LineAnchor(size_t line) {
    return "L" + std::to_string(line);
}

namespace {

// The value goes in as it stands, because the Department field is itself a link; the caller
// escapes any plain text first.
void AddField(std::string& out, std::string_view name, const std::string& value) {
    out += "<dt>";
    out += name;
    out += "</dt><dd>" + value + "</dd>\n";
}

// The article must exist, which the caller checks. The word in which is written as the link's rel
// and also picks the label: "prev" reads Previous, anything else Next.
std::string ArticleLink(const TExportMagazine& magazine, int department, int article,
                        std::string_view which) {
    const TDepartment& d = magazine.Catalogue.Department(department);
    return "<a href=\"" + ArticleFile(department, article) + "\" rel=\"" + std::string(which) +
           "\">" + (which == "prev" ? "Previous" : "Next") + " in " + ShownTitle(d.Name) + ": " +
           ShownTitle(d.Article(article).Title) + "</a>";
}

} // namespace

std::string ArticlePageHtml(const TExportMagazine& magazine, int department, int article,
                            const TArticleBody& body) {
    const TDepartment& d = magazine.Catalogue.Department(department);
    const TArticle& entry = d.Article(article);
    // Both strings are escaped here and reused below; a second escape would show "&amp;" as text.
    const std::string title = ShownTitle(entry.Title);
    const std::string name = HtmlEscape(magazine.Name);
    std::string out = PageStart(title + " - " + name, "../");
    out += "<article>\n<h1>" + title + "</h1>\n<dl class=\"fields\">\n";
    AddField(out, "Author", ShownAuthor(entry.Author));
    AddField(out, "Date", HtmlField(entry.Date));
    AddField(out, "Length", Counted(entry.Body.Length, "byte", "bytes"));
    // For department 3 this links to index.html#d3, the id MagazinePageHtml gives that
    // department's heading, so the two must change together.
    AddField(out, "Department",
             "<a href=\"index.html#d" + std::to_string(department) + "\">" + ShownTitle(d.Name) +
                 "</a>");
    AddField(out, "Issue file", HtmlEscape(core::VisibleName(entry.Body.FileName)));
    const uint16_t record = magazine.Record(department, article);
    if (record != 0) AddField(out, "Record", std::to_string(record));
    out += "</dl>\n";
    if (body.Readable) {
        out += "<pre class=\"text\">";
        // Anchors count from 1, so Lines[0] gets L1. The line break after each span is what
        // separates the lines inside the pre element.
        for (size_t n = 0; n < body.Lines.size(); ++n)
            out +=
                "<span id=\"" + LineAnchor(n + 1) + "\">" + HtmlLine(body.Lines[n]) + "</span>\n";
        out += "</pre>\n";
    } else {
        out += "<p class=\"problem\">" + HtmlEscape(body.Problem) + "</p>\n";
    }
    out += "</article>\n<nav aria-label=\"Articles\" class=\"turn\">\n";
    // Article numbers run from 1 to d.Count, so a department with a single article gets neither
    // link.
    if (article > 1) out += ArticleLink(magazine, department, article - 1, "prev") + "\n";
    if (article < d.Count) out += ArticleLink(magazine, department, article + 1, "next") + "\n";
    out += "<a href=\"index.html\">Back to " + name + "</a>\n</nav>\n";
    return out + PageEnd();
}

} // namespace qwi
