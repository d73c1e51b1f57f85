// The frame every page of the exported site shares: head, the links to the archive's pages,
// and the end. Paths are relative, so the site works from disk and from any web server.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qwi {

// The page's start up to and with its <main>; root is the way to the site's top ("" or
// "../"), title already escaped.
std::string PageStart(std::string_view title, std::string_view root);

// The end of the page after its content; scripts (paths from the page) load at the end.
std::string PageEnd(const std::vector<std::string>& scripts = {});

// The site's files that are the same for every export.
inline constexpr char StyleFile[] = "style.css";
inline constexpr char SearchScriptFile[] = "search.js";
inline constexpr char IndexPage[] = "index.html";
inline constexpr char StatsPage[] = "stats.html";
inline constexpr char SearchPage[] = "search.html";

// A title or department name as a link's text (escaped): never empty, so every link can be
// read and followed.
std::string ShownTitle(std::string_view pc);
std::string ShownAuthor(std::string_view pc);

// "1 article", "3 articles".
std::string Counted(long long count, std::string_view one, std::string_view many);

} // namespace qwi
