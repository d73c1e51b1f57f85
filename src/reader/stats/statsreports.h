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
using namespace core;
using namespace fw;

void ShowDeptStats(TProgram& app, const TCatalogue& catalogue);
void ShowMiscStats(TProgram& app, const TCatalogue& catalogue);
void ShowIssueStats(TProgram& app, const TCatalogue& catalogue);
void ShowAuthorStats(TProgram& app, const TCatalogue& catalogue);

} // namespace reader
