/*
 * Ask opens a request for rows; Took closes it once undone.
 */
#include "framework/terminal/rowrequest.h"

namespace fw {

TPoint TRowRequest::Ask(int rows, TPoint now) {
    if (rows <= 0) {
        Rows = 0;
        return Asked ? SizeBefore : now;
    }
    if (!Asked) {
        SizeBefore = now;
        Asked = true;
    }
    Rows = rows;
    return {now.X, rows};
}

void TRowRequest::Took(TPoint size) {
    // With Rows still nonzero, even a matching size keeps the request pending.
    if (Rows == 0 && size == SizeBefore) Asked = false;
}

} // namespace fw
