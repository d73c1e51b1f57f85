/*
 * Builds the position text for the status line and hands it over in a full and a brief form. Both
 * forms are views of one buffer, the brief one being the front part of the full one.
 */
#include "reader/articles/lineposition.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "framework/views/statusline.h"
#include "reader/articles/articlewindow.h"

namespace reader {
using namespace fw;

TLinePosition::TLinePosition(int top, int bottom, int count, bool loading) {
    char* at = Buffer.data();
    char* const end = Buffer.data() + Buffer.size();
    auto put = [&](std::string_view s) { at = std::copy(s.begin(), s.end(), at); };
    auto number = [&](int64_t n) { at = std::to_chars(at, end, n).ptr; };
    put("Line ");
    // An empty text has no top line.
    number(std::min(top + 1, count));
    if (!loading) {
        put("/");
        number(count);
    }
    // Taken before the share is written, so Brief stops after the count.
    BriefLength = static_cast<size_t>(at - Buffer.data());
    if (!loading && count > 0) {
        put(" ");
        // The division rounds down: 25 of 40 lines gives 62, and 100 appears only once the last
        // line is shown. The 64-bit product cannot overflow, as an int would above some 21 million
        // lines.
        number(int64_t{std::clamp(bottom, 0, count)} * 100 / count);
        put("%");
    }
    TextLength = static_cast<size_t>(at - Buffer.data());
}

void ShowWindowPosition(TStatusLine& status, const TView* front) {
    const auto* window = dynamic_cast<const TArticleWindow*>(front);
    // A null front also ends here, since dynamic_cast of null gives null.
    if (window == nullptr || window->Viewer == nullptr) {
        status.SetIndicator({});
        return;
    }
    const TArticleViewer& v = *window->Viewer;
    const TLinePosition position(v.Delta.Y, v.Delta.Y + v.Size.Y, v.LineCount(), v.Loading());
    status.SetIndicator(position.Text(), position.Brief());
}

} // namespace reader
