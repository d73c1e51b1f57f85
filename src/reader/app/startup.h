// The steps of start-up that surround the application's construction.
#pragma once

#include "core/catalogue/loader.h"

namespace fw {
class TProgram;
} // namespace fw

namespace reader {
using namespace core;
using namespace fw;

// Once the application exists: applies MAGVIEW.CFG when there is one, then tells the user about
// records the catalogue had no room for.
void AfterStartup(TProgram& app, const TLoadReport& report);

// The message shown when loading skipped records ("" when none were skipped).
std::string SkippedRecordsText(const TLoadReport& report);

} // namespace reader
