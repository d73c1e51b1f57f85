// The reader's four statistics commands. Each recounts the catalogue, shows its report
// modally and frees all it made when the report closes.
#pragma once

namespace core {
class TCatalogue;
} // namespace core
namespace fw {
class TProgram;
} // namespace fw

namespace reader {

void ShowDeptStats(fw::TProgram& app, const core::TCatalogue& catalogue);
void ShowMiscStats(fw::TProgram& app, const core::TCatalogue& catalogue);
void ShowIssueStats(fw::TProgram& app, const core::TCatalogue& catalogue);
void ShowAuthorStats(fw::TProgram& app, const core::TCatalogue& catalogue);

} // namespace reader
