// Command codes of the framework. Commands 100-255 belong to the application.
#pragma once

#include <cstdint>

namespace fw {

enum : uint16_t {
    cmValid = 0,
    cmQuit = 1,
    cmError = 2,
    cmMenu = 3,
    cmClose = 4,
    cmZoom = 5,
    cmResize = 6,
    cmNext = 7,
    cmPrev = 8,
    cmHelp = 9,
    cmOK = 10,
    cmCancel = 11,
    cmYes = 12,
    cmNo = 13,
    cmDefault = 14,

    // Broadcasts and internal commands.
    cmReceivedFocus = 50,
    cmReleasedFocus = 51,
    cmCommandSetChanged = 52,
    cmScrollBarChanged = 53,
    cmScrollBarClicked = 54,
    cmSelectWindowNum = 55,
    cmListItemSelected = 56,
    // Sent while no input waits: a view with work left does a step of it and clears the
    // event while it has more (TProgram::IdleStep).
    cmIdleStep = 57,
    cmRecordHistory = 60,
    cmGrabDefault = 61,
    cmReleaseDefault = 62,

    // The file dialog: its OK, then its own broadcasts 801-809.
    cmFileOpen = 800,
};

// Help contexts.
enum : uint16_t { hcNoContext = 0, hcDragging = 1 };

} // namespace fw
