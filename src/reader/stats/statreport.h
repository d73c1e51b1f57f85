// The dialog the department, issue and author reports share: a titled list of rows,
// largest byte sum first, and a Done button.
#pragma once

#include <string>

#include "core/stats/statrows.h"

namespace fw {
class TProgram;
} // namespace fw

namespace reader {

// Runs the report modally on the desktop, focused on its first row; the rows it showed and
// the dialog are gone when it returns, however it was closed.
void ShowStatReport(fw::TProgram& app, const std::string& title, core::TStatRowList rows);

} // namespace reader
