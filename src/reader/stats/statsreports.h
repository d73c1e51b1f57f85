// The reader's four statistics commands. Each recounts the catalogue, shows its report
// modally and frees all it made when the report closes.
#pragma once

namespace core {
class TCatalogue;
} // namespace core

namespace reader {
using namespace core;

void ShowDeptStats(const TCatalogue& catalogue);
void ShowMiscStats(const TCatalogue& catalogue);
void ShowIssueStats(const TCatalogue& catalogue);
void ShowAuthorStats(const TCatalogue& catalogue);

} // namespace reader
