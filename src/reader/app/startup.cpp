/*
 * Finishes start-up once the application object exists. The saved options are applied first, then
 * the screen is painted, and only then does the callback complete the load, so a long load runs
 * behind a finished frame. Its report becomes a message if records were left out.
 */
#include "reader/app/startup.h"

#include <algorithm>

#include "core/catalogue/catalogue.h"
#include "core/common/text.h"
#include "framework/views/msgbox.h"
#include "framework/views/program.h"
#include "reader/app/options.h"
#include "reader/app/readerapp.h"
#include "reader/articles/windowslots.h"

namespace reader {
using namespace core;
using namespace fw;

std::string SkippedRecordsText(const TLoadReport& report) {
    if (report.Skipped() == 0) return "";
    // WordText is given a 16-bit number, so the count is capped first: 70000 skipped records read
    // as 65535, where a bare cast would show 4464.
    std::string text = WordText(static_cast<uint16_t>(std::min(report.Skipped(), 65535))) +
                       (report.Skipped() == 1 ? " article" : " articles") +
                       " could not be catalogued: ";
    if (report.SkippedForDepartments > 0 && report.SkippedForArticles > 0)
        text += "the catalogue holds at most " + WordText(MaxDepartments) +
                " departments of at most " + WordText(MaxArticles) + " articles each.";
    else if (report.SkippedForDepartments > 0)
        text += "the catalogue holds at most " + WordText(MaxDepartments) + " departments.";
    else
        text += "a department holds at most " + WordText(MaxArticles) + " articles.";
    return text;
}

void AfterStartup(TReaderApp& app, const TLoadReport& report) {
    // Holding the report by reference is enough, since the callback runs before this call returns.
    AfterStartup(app, [&report] { return report; });
}

void AfterStartup(TReaderApp& app, const std::function<TLoadReport()>& finishLoading) {
    // The catalogue's directory is known once its index files were checked.
    RetrieveOptionsAtStartup(app, app.Catalogue.Directory);
    app.RepaintScreen();
    const std::string text = SkippedRecordsText(finishLoading());
    if (!text.empty()) MessageBox(app, text, mfInformation | mfOKButton);
}

} // namespace reader
