#include "reader/app/options.h"

#include <system_error>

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

constexpr TVideoCommand VideoCommands[] = {
    {cmVideoBW, smBW80},
    {cmVideoColor, smCO80},
    {cmVideoBW50, smBW80 | smFont8x8},
    {cmVideoColor50, smCO80 | smFont8x8},
};

void RetrieveOptionsFrom(const TOptionsRead& read) {
    if (read.Status == TOptionsStatus::Valid)
        ApplyOptions(read.Options);
    else
        ErrorBox(read.Message);
}

} // namespace

TOptions CurrentOptions() {
    return TOptions{TProgram::ScreenMode, TEventQueue::DoubleDelay, TEventQueue::MouseReverse};
}

void ApplyOptions(const TOptions& options) {
    TEventQueue::DoubleDelay = options.DoubleDelay;
    TEventQueue::MouseReverse = options.MouseReverse;
    ApplyVideoMode(options.ScreenMode);
}

uint16_t VideoModeOf(uint16_t command) {
    for (const TVideoCommand& video : VideoCommands)
        if (video.Command == command) return video.Mode;
    return TProgram::ScreenMode;
}

void ApplyVideoMode(uint16_t mode) {
    if (TProgram::Application != nullptr) TProgram::Application->SetScreenMode(mode);
}

void SaveOptions(TOptionsWriter write) {
    // The file lives in the magazine's directory, which is not the user's: a link there must not
    // send the save to another file.
    if (write == nullptr)
        write = [](const std::string& path, const std::vector<uint8_t>& bytes) {
            WriteFileAtomically(path, bytes, TLinks::Refuse);
        };
    const auto bytes = OptionsFileBytes(CurrentOptions());
    try {
        write(OptionsFileName, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    } catch (const std::system_error& error) {
        ErrorBox(std::string("Cannot write ") + OptionsFileName + ": " + error.code().message() +
                 ".");
    }
}

void RetrieveOptions() {
    RetrieveOptionsFrom(ReadOptionsFile(OptionsFileName));
}

void RetrieveOptionsAtStartup() {
    const TOptionsRead read = ReadOptionsFile(OptionsFileName);
    if (read.Status != TOptionsStatus::Missing) RetrieveOptionsFrom(read);
}

} // namespace reader
