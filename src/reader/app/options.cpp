/*
 * Carries three settings, the screen mode, the double-click interval and the reverse-buttons flag,
 * between the running program and an options file. Saving encodes the live settings and hands the
 * bytes to a writer. Retrieving reads the file into a result with a status, and only a valid
 * result reaches the program. A failed write or a bad file ends in an error box.
 */
#include "reader/app/options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/catalogue/catalogue.h"
#include "core/common/filewriter.h"
#include "framework/views/eventqueue.h"
#include "framework/views/msgbox.h"
#include "framework/views/program.h"
#include "reader/app/commands.h"

namespace reader {
using namespace core;
using namespace fw;

namespace {

struct TVideoCommand {
    uint16_t Command;
    uint16_t Mode;
};

// The 50-line commands are the plain modes with one flag added: cmVideoBW50 gives smBW80 |
// smFont8x8.
constexpr TVideoCommand VideoCommands[] = {
    {cmVideoBW, smBW80},
    {cmVideoColor, smCO80},
    {cmVideoBW50, smBW80 | smFont8x8},
    {cmVideoColor50, smCO80 | smFont8x8},
};

void RetrieveOptionsFrom(TProgram& app, const TOptionsRead& read) {
    if (read.Status == TOptionsStatus::Valid)
        ApplyOptions(app, read.Options);
    else
        ErrorBox(app, read.Message);
}

} // namespace

TOptions CurrentOptions(TProgram& app) {
    return TOptions{app.ScreenMode, app.Events().DoubleDelay, app.Events().MouseReverse};
}

void ApplyOptions(TProgram& app, const TOptions& options) {
    app.Events().DoubleDelay = options.DoubleDelay;
    app.Events().MouseReverse = options.MouseReverse;
    ApplyVideoMode(app, options.ScreenMode);
}

uint16_t VideoModeOf(const TProgram& app, uint16_t command) {
    for (const TVideoCommand& video : VideoCommands)
        if (video.Command == command) return video.Mode;
    return app.ScreenMode;
}

void ApplyVideoMode(TProgram& app, uint16_t mode) {
    app.SetScreenMode(mode);
}

void SaveOptions(TProgram& app, const std::string& directory, TOptionsWriter write) {
    // The file lives in the magazine's directory, which is not the user's: a link there must not
    // send the save to another file.
    if (write == nullptr)
        write = [](const std::string& path, const std::vector<uint8_t>& bytes) {
            // The lambda must capture nothing, or it would no longer convert to the plain function
            // pointer TOptionsWriter.
            WriteFileAtomically(path, bytes, TLinks::Refuse);
        };
    const auto bytes = OptionsFileBytes(CurrentOptions(app));
    const std::string path = PathIn(directory, OptionsFileName);
    try {
        write(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    } catch (const std::system_error& error) {
        ErrorBox(app, "Cannot write " + path + ": " + error.code().message() + ".");
    }
}

void RetrieveOptions(TProgram& app, const std::string& directory) {
    RetrieveOptionsFrom(app, ReadOptionsFile(PathIn(directory, OptionsFileName)));
}

void RetrieveOptionsAtStartup(TProgram& app, const std::string& directory) {
    const std::string path = PathIn(directory, OptionsFileName);
    // Most magazines have none: knowing that costs one call, not a failed open's error report.
    if (::faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) != 0 && errno == ENOENT) return;
    // Other failures than ENOENT, such as a directory without search permission, come here too, so
    // that the user hears of them.
    const TOptionsRead read = ReadOptionsFile(path);
    // The file can vanish between the check and the read; that stays silent too.
    if (read.Status != TOptionsStatus::Missing) RetrieveOptionsFrom(app, read);
}

} // namespace reader
