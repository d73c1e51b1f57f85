// UTF-8, the form text takes on the way out to a terminal or a host file.
#pragma once

#include <string>

namespace core {

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, char32_t codePoint);

} // namespace core
