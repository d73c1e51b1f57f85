// The commands of the dialogs that list articles (Browse Index, Located Articles): what their
// buttons send, and the broadcasts that keep a dialog's panes in step.
#pragma once

#include <cstdint>

#include "framework/views/commands.h"

namespace reader {

enum : uint16_t {
    // Extract is the framework's cmYes because a dialog ends on it: the button closes the
    // dialog like Read (cmOK) and Done (cmCancel), and the operation acts afterwards.
    cmExtract = fw::cmYes,
    cmDepartmentFocused = 74, // InfoPtr: the focused department's first TTopicNode (or null)
    cmArticleFocused = 75,    // InfoLong: the focused topic's Key in its low 16 bits
};

} // namespace reader
