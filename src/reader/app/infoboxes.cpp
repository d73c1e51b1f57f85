/*
 * Makes the texts of two small information boxes and shows each in a modal dialog with an OK
 * button. The texts are built by functions of their own, apart from any dialog, and both boxes
 * then go through RunInfoDialog. The caller holds the dialog in a unique_ptr, so it is freed once
 * the box has ended.
 */
#include "reader/app/infoboxes.h"

#include <malloc.h>

#include <algorithm>
#include <memory>

#include "build_settings.h"
#include "core/common/text.h"
#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/dialog.h"
#include "framework/views/program.h"
#include "framework/views/statictext.h"

namespace reader {
using namespace core;
using namespace fw;

namespace {

constexpr char LineEnd = '\r';

std::unique_ptr<TDialog> InfoDialog(const char* title) {
    return std::make_unique<TDialog>(TRect(0, 0, 40, 11), title);
}

// The text above an OK button; the box ends however it is closed.
void RunInfoDialog(TProgram& app, TDialog& dialog, std::string text) {
    // The text has rows 1 to 6, just enough for the six lines of AboutText, and the button begins
    // at row 8. A longer text needs a taller box.
    dialog.Insert(new TStaticText(TRect(1, 1, 39, 7), std::move(text)));
    dialog.Insert(new TButton(TRect(15, 8, 25, 10), "O~K", cmOK, bfDefault));
    dialog.SelectNext(true);
    // Without a desktop nothing is shown and the call returns at once.
    if (app.DeskTop != nullptr) app.DeskTop->ExecView(&dialog);
}

} // namespace

std::string AboutText() {
    std::string text;
    text += LineEnd;
    // The centring mark holds for one line, so each line that shows text begins with its own.
    text += CenterMark + std::string(VersionLine) + LineEnd;
    text += LineEnd;
    text += CenterMark + std::string(CreditLine1) + LineEnd;
    text += LineEnd;
    text += CenterMark + std::string(CreditLine2);
    return text;
}

std::string HeapText(int32_t freeBytes) {
    std::string text;
    text += LineEnd;
    text += CenterMark + std::string("Heap Space Available") + LineEnd;
    text += LineEnd;
    text += CenterMark + LongText(freeBytes) + " bytes";
    return text;
}

int32_t FreeHeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    // The limit is applied while the number is still a size_t: 3,000,000,000 free bytes give
    // 2,147,483,647, where a bare cast would turn negative.
    return static_cast<int32_t>(std::min<size_t>(info.fordblks, INT32_MAX));
}

void ShowAboutBox(TProgram& app) {
    auto dialog = InfoDialog("Info");
    RunInfoDialog(app, *dialog, AboutText());
}

void ShowHeapBox(TProgram& app) {
    auto dialog = InfoDialog("HEap");
    // Taken once the dialog exists and before its text is made.
    const int32_t freeBytes = FreeHeapBytes();
    RunInfoDialog(app, *dialog, HeapText(freeBytes));
}

} // namespace reader
