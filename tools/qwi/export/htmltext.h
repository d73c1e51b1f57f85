// Magazine text as it goes into the exported site: escaped for HTML, or as a script's string.
#pragma once

#include <string>
#include <string_view>

namespace qwi {

// UTF-8 text with the five characters markup gives a meaning (& < > " ') as references, so
// it shows as text in an element or an attribute, never as markup.
std::string HtmlEscape(std::string_view utf8);

// A magazine field (PC characters) as escaped UTF-8; control bytes show as their PC glyphs.
std::string HtmlField(std::string_view pc);

// A line of an article's text, as qwi cat gives it (a tab stays a tab), escaped.
std::string HtmlLine(std::string_view pc);

// A quoted script string of PC characters in the form the search page compares them in: each
// byte as the character of its code (0-255), so the page finds a phrase exactly where the
// reader's search does, and the browser keeps the text at one byte a character.
std::string ScriptPcString(std::string_view pc);

// A quoted script string of UTF-8 text.
std::string ScriptText(std::string_view utf8);

} // namespace qwi
