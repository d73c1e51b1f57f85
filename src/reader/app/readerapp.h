// TReaderApp: the reader's application object, with its mouse filter, its idle rule for the
// window-arrangement commands, its menu bar, status line and command dispatch.
#pragma once

#include "framework/views/program.h"

namespace fw {
class TMenuBar;
class TStatusLine;
} // namespace fw

namespace core {
class TCatalogue;
} // namespace core

namespace reader {
using namespace core;
using namespace fw;

class TReaderApp : public TApplication {
  public:
    // The catalogue belongs to whoever loaded it and outlives the application.
    explicit TReaderApp(const TCatalogue& catalogue);

    // Drops mouse presses other than the left button alone, so that no view sees them.
    void GetEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // Tile and Cascade are enabled only while a tileable window is on the desktop.
    void Idle() override;

    static TMenuBar* InitMenuBar(TRect r);
    static TStatusLine* InitStatusLine(TRect r);

    const TCatalogue& Catalogue;
};

// The one application object. Its storage is static: ConstructReaderApp builds it in place,
// DestroyReaderApp destroys it in place; the storage itself is never freed.
TReaderApp& ReaderApp();
void ConstructReaderApp(const TCatalogue& catalogue);
void DestroyReaderApp();

// Runs the operation of one of the reader's commands (101..118) over the catalogue; any other
// command does nothing.
void RunReaderCommand(uint16_t command, const TCatalogue& catalogue);

void TileWindows();
void CascadeWindows();

} // namespace reader
