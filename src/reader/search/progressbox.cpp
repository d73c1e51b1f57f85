/*
 * Keeps three padded text rows and writes them over the dialog for each article tested, while
 * repainting the screen only at intervals. Draw writes the same rows again after the dialog has
 * drawn itself, so a redraw does not lose them.
 */
#include "reader/search/progressbox.h"

#include "core/common/text.h"
#include "framework/terminal/backend.h"
#include "framework/views/program.h"

namespace reader {
using namespace core;
using namespace fw;

namespace {

constexpr size_t RowWidth = 25;
constexpr uint8_t InfoPaneColor = 30; // the dialog's information-pane entry

std::string RowText(const char* label, uint16_t value) {
    std::string text = label + WordText(value);
    // Padding to 25 characters blanks what a longer earlier value left in the row.
    if (text.size() < RowWidth) text.resize(RowWidth, ' ');
    return text;
}

} // namespace

TSearchProgressBox::TSearchProgressBox() : TDialog(TRect(0, 0, 31, 7), "Searching...") {}

void TSearchProgressBox::Draw() {
    TDialog::Draw();
    WriteRows();
}

void TSearchProgressBox::WriteRows() {
    for (int row = 0; row < 3; ++row) {
        if (!Rows[row].empty()) WriteStr(3, 2 + row, Rows[row], InfoPaneColor);
    }
}

void TSearchProgressBox::ShowArticle(uint8_t department, uint8_t article, uint16_t found) {
    Rows[0] = RowText(" Dept:  ", department);
    Rows[1] = RowText(" Topic: ", article);
    Rows[2] = RowText(" Found: ", found);
    WriteRows();
    TProgram* app = Program();
    TBackend* backend = app != nullptr ? app->Backend : nullptr;
    if (backend == nullptr) return;
    // The first call repaints at once; after a repaint at 1000 ms, calls up to 1049 ms only store
    // and write the rows.
    if (!Flushed || backend->NowMs() - FlushedAt >= FlushIntervalMs) Flush();
}

void TSearchProgressBox::Flush() {
    TProgram* app = Program();
    if (app == nullptr || app->Backend == nullptr) return;
    app->RepaintScreen();
    Flushed = true;
    FlushedAt = app->Backend->NowMs();
}

} // namespace reader
