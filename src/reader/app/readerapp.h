// TReaderApp: the reader's application object, with its mouse filter, its idle rule for the
// window-arrangement commands, its menu bar, status line and command dispatch, and the table
// of its article windows. main() owns the one of a run.
#pragma once

#include "framework/views/program.h"
#include "reader/articles/windowslots.h"

namespace fw {
class TMenuBar;
class TStatusLine;
} // namespace fw

namespace core {
class TCatalogue;
} // namespace core

namespace reader {

class TArchive;

class TReaderApp : public fw::TApplication {
  public:
    // The catalogue belongs to whoever loaded it and outlives the application. Over an
    // archive (whose Current is the catalogue) the menus have the archive's items as well.
    TReaderApp(fw::TBackend* backend, const core::TCatalogue& catalogue,
               TArchive* archive = nullptr);
    ~TReaderApp() override;

    // Drops mouse presses other than the left button alone, so that no view sees them.
    void GetEvent(fw::TEvent& event) override;
    const fw::TPalette& GetPalette() const override;
    void HandleEvent(fw::TEvent& event) override;
    // Tile and Cascade are enabled only while a tileable window is on the desktop; Find, Go
    // to line and the status line's position only while an article window is in front, and
    // Find next only while its text holds a match of its phrase.
    void Idle() override;

    static fw::TMenuBar* InitMenuBar(fw::TRect r);
    static fw::TMenuBar* InitArchiveMenuBar(fw::TRect r);
    static fw::TStatusLine* InitStatusLine(fw::TRect r);

    const core::TCatalogue& Catalogue;
    TWindowSlots WindowSlots;
    TArchive* const Archive; // null unless over an archive
};

// Runs the operation of one of the reader's commands (101..118) over the application's
// catalogue; any other command does nothing.
void RunReaderCommand(TReaderApp& app, uint16_t command);

// The application palettes with the reader's entries 64 (found text in article windows) and
// 65 (the match moved to).
const fw::TPalette& ReaderPalette(uint16_t index);

void TileWindows(fw::TProgram& app);
void CascadeWindows(fw::TProgram& app);

} // namespace reader
