// The box that shows where a search is: department, topic and the articles found so far.
#pragma once

#include <cstdint>
#include <string>

#include "framework/views/dialog.h"

namespace reader {

class TSearchProgressBox : public fw::TDialog {
  public:
    TSearchProgressBox();

    void Draw() override;

    // Writes the three rows for the article about to be tested. The screen is brought up to
    // date at most every FlushIntervalMs, so the box cannot slow the search down.
    void ShowArticle(uint8_t department, uint8_t article, uint16_t found);
    // Brings the screen up to date now.
    void Flush();

    static constexpr uint64_t FlushIntervalMs = 50;

  private:
    void WriteRows();

    std::string Rows[3];
    bool Flushed = false;
    uint64_t FlushedAt = 0;
};

} // namespace reader
