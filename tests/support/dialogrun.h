// Runs one dialog modally on a bare program's desktop, on the UI harness.
#pragma once

#include <memory>
#include <string>

#include "framework/views/desktop.h"
#include "framework/views/dialog.h"
#include "support/uiharness.h"

class TDialogRun {
  public:
    explicit TDialogRun(fw::TDialog* dialog) : Dialog(dialog) { H.MakeBareProgram(); }
    ~TDialogRun() { H.Abandon(); }
    TDialogRun(const TDialogRun&) = delete;
    TDialogRun& operator=(const TDialogRun&) = delete;

    void Start() {
        H.Start([this] { Result = H.Program->DeskTop->ExecView(Dialog.get()); });
    }
    // Screen position of a cell of the dialog.
    fw::TPoint At(int x, int y) const { return Dialog->MakeGlobal({x, y}); }
    // Screen position of a cell of a view in the dialog.
    static fw::TPoint At(const fw::TView* v, int x, int y) { return v->MakeGlobal({x, y}); }
    // w cells of the screen starting at a cell of the view.
    std::string Text(const fw::TView* v, int x, int y, int w) const {
        return H.ViewText(*v, x, y, w);
    }
    uint8_t Attr(const fw::TView* v, int x, int y) const {
        const fw::TPoint p = v->MakeGlobal({x, y});
        return H.AttrAt(p.X, p.Y);
    }
    // Runs the script and expects the dialog to have ended; its ending command.
    uint16_t Finish() {
        H.ExpectFinished();
        return Result;
    }

    std::unique_ptr<fw::TDialog> Dialog; // outlives the UI thread (H is destroyed first)
    TUiHarness H;
    uint16_t Result = 0xFFFF;
};

// Dialog colours of the colour application palette.
inline constexpr uint8_t StaticTextAttr = 0x70;
inline constexpr uint8_t LabelNormalAttr = 0x70, LabelLitAttr = 0x7F, LabelShortcutAttr = 0x7E;
inline constexpr uint8_t ButtonNormalAttr = 0x20, ButtonDefaultAttr = 0x2B,
                         ButtonSelectedAttr = 0x2F, ButtonShadowAttr = 0x70;
inline constexpr uint8_t ClusterNormalAttr = 0x30, ClusterSelectedAttr = 0x3F;
inline constexpr uint8_t InputAttr = 0x1F, InputSelectedAttr = 0x2F, InputArrowAttr = 0x1A;
inline constexpr uint8_t ListNormalAttr = 0x30, ListFocusedAttr = 0x2F;
inline constexpr uint8_t InfoPaneAttr = 0x13;
