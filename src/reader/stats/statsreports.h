// The reader's four statistics commands. Each recounts the catalogue, shows its report
// modally and frees all it made when the report closes.
#pragma once

namespace reader {

void ShowDeptStats();
void ShowMiscStats();
void ShowIssueStats();
void ShowAuthorStats();

} // namespace reader
