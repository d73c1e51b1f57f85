/*
 * Supplies the frame that the site's pages share and the small wordings they have in common. A
 * page is PageStart, then its own content, then PageEnd: the first leaves the body and main
 * elements open and the second closes them, so neither works without the other.
 */
#include "export/page.h"

#include "core/stats/statcount.h"
#include "export/htmltext.h"

namespace qwi {

namespace {

struct TNavLink {
    const char* Page;
    const char* Text;
};
// Page names are relative to the top of the site; PageStart puts the way there in front of each.
constexpr TNavLink ArchiveLinks[] = {{IndexPage, "All magazines"},
                                     {SearchPage, "Search the archive"},
                                     {StatsPage, "Archive statistics"}};

} // namespace

// Title and root are inserted unchanged, so the title must already be escaped. The root is empty
// for a page at the top and "../" for one in a magazine's folder.
std::string PageStart(std::string_view title, std::string_view root) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                      "<meta name=\"color-scheme\" content=\"light dark\">\n<title>";
    out += title;
    out += "</title>\n<link rel=\"stylesheet\" href=\"";
    out += root;
    out += StyleFile;
    out += "\">\n</head>\n<body>\n<header>\n<nav aria-label=\"Archive\">\n";
    for (const TNavLink& link : ArchiveLinks) {
        out += "<a href=\"";
        out += root;
        out += link.Page;
        out += "\">";
        out += link.Text;
        out += "</a>\n";
    }
    out += "</nav>\n</header>\n<main>\n";
    return out;
}

// Scripts come after the main element, in the order given, so the page's content is already there
// when they run.
std::string PageEnd(const std::vector<std::string>& scripts) {
    std::string out = "</main>\n";
    for (const std::string& script : scripts)
        out += "<script src=\"" + script + "\"></script>\n";
    out += "</body>\n</html>\n";
    return out;
}

// Only a field of no bytes at all is replaced; one made of spaces is shown as it is.
std::string ShownTitle(std::string_view pc) {
    return pc.empty() ? std::string("(untitled)") : HtmlField(pc);
}

std::string ShownAuthor(std::string_view pc) {
    return pc.empty() ? std::string(core::UnlistedAuthor) : HtmlField(pc);
}

// Only a count of exactly 1 takes the singular, so zero gives "0 articles".
std::string Counted(long long count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

} // namespace qwi
