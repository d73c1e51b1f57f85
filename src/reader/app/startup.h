// The steps of start-up that surround the application's construction.
#pragma once

#include "core/catalogue/loader.h"

#include <functional>

namespace reader {

class TReaderApp;

// Once the application exists: applies MAGVIEW.CFG when there is one, then tells the user about
// records the catalogue had no room for.
void AfterStartup(TReaderApp& app, const core::TLoadReport& report);
// The same with the end of the load in between: the first frame is presented (with the
// options applied), then finishLoading files the catalogue and gives its report. Until then
// nothing reads the catalogue: no command has run yet.
void AfterStartup(TReaderApp& app, const std::function<core::TLoadReport()>& finishLoading);

// The message shown when loading skipped records ("" when none were skipped).
std::string SkippedRecordsText(const core::TLoadReport& report);

} // namespace reader
