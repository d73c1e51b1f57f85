// The backend for real terminals: terminfo gives the capabilities, our own frame writer draws and
// our own decoder reads the keys and the mouse.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/terminal/backend.h"
#include "framework/terminal/inputdecoder.h"
#include "framework/terminal/rowrequest.h"
#include "framework/terminal/termframe.h"

namespace fw {

struct TTerminfoOptions {
    int Fd = -1;                // the terminal to use (not closed); -1: the controlling terminal
    const char* Term = nullptr; // terminal type; nullptr: TERM from the environment
    // The terminal's own sixteen colours even where it could show the PC's palette.
    bool TerminalColours = false;
};

// Whether a locale name ("C.UTF-8", "de_DE.utf8@euro") names the UTF-8 codeset, spelt in any
// of the ways the C library takes (letter case, '-' and '_' left out).
bool NamesUtf8Codeset(const char* locale);

class TTerminfoBackend : public TBackend {
  public:
    // Takes the terminal over: raw input at once; the alternate screen and mouse reporting
    // in the first frame's write. Throws std::runtime_error, with the terminal untouched, when
    // there is no terminal, TERM is not set, its type is unknown or it cannot position the
    // cursor.
    explicit TTerminfoBackend(const TTerminfoOptions& options = {});
    ~TTerminfoBackend() override;
    TTerminfoBackend(const TTerminfoBackend&) = delete;
    TTerminfoBackend& operator=(const TTerminfoBackend&) = delete;

    TPoint GetSize() override;
    void Present(const TCell* cells, TPoint size, TPoint cursor, bool cursorVisible) override;
    void Beep() override;
    bool WaitInput(TEvent& event, int timeoutMs) override;
    uint64_t NowMs() override;
    bool RequestRows(int rows) override;
    bool HasBrightBackgrounds() override { return Colors >= 16; }
    bool HasColors() override { return Colors > 0; }
    void Suspend() override;
    void Resume() override;

    // Whether glyphs are drawn as Unicode (UTF-8 locale) rather than with the terminal's line
    // drawing and ASCII stand-ins.
    bool DrawsUnicode() const { return Unicode; }
    // Milliseconds a lone ESC waits for the rest of a sequence.
    int EscDelayMs() const { return Decoder.EscDelayMs(); }
    // Colours in use: 16, 8 or 0 (reverse/bold only).
    int ColorCount() const { return Colors; }
    // How the sixteen are sent: the terminal's own, or the PC's palette in 256 or 24-bit colour.
    TColourMode ColourMode() const { return Palette; }
    // The frame writer as made for this terminal, for a check that copies it and plays its
    // frames through an emulator instead of the terminal.
    const TFrameWriter& FrameWriter() const { return *Writer; }

  private:
    // Built in place on the heap: the writer and its tables would otherwise pass through a
    // temporary of 13 KB, fresh stack pages at start-up.
    std::unique_ptr<TFrameWriter> MakeFrameWriter() const;
    void WriteFrame(const std::string& bytes);
    void FlushTakeOver();
    bool TakeResize();
    void DrainWake();
    void WriteRaw(const std::string& text);
    std::string InputModes(bool on) const;
    std::string TakeOverText() const;
    std::string ResetSequence() const;
    std::string TakeBackSequence() const;
    void TakeBackAfterStop();
    [[noreturn]] void HangUp();

    int Fd = -1;
    bool OwnFd = false;
    TPoint Size; // the screen's size as the program lays it out
    termios SavedModes{};
    bool Active = false;
    // What takes the screen over, not yet written: it goes out with the first frame.
    std::string TakeOverUnwritten;
    bool Unicode = false;
    bool Mouse = false;
    bool Meta = false;      // Alt is asked to send ESC before the key
    bool Alternate = false; // the terminal has a screen of its own to leave
    std::string ClearText;
    std::string BellText; // the bell, else the flash
    termios ProgramModes{};
    int Colors = 0;
    TColourMode Palette = TColourMode::Own;
    int WakePipe[2] = {-1, -1};
    TInputDecoder Decoder;
    // Frames are written by our own writer in one write each.
    std::unique_ptr<TFrameWriter> Writer;
    std::string Bytes; // the frame being written
    bool ResizeEventDue = false;
    // The size to give back after a request for other rows, whatever the terminal granted.
    TRowRequest Rows;
    void ArmRestore();
};

} // namespace fw
