// A body read whole the way the search reads it, piece by piece, for the tests of its reader.
#pragma once

#include <string>
#include <vector>

#include "core/search/searchbodies.h"

// Start, then Next to the end of the body: true with its text, or false with the reason.
inline bool ReadInPieces(core::TSearchBodies& bodies, const core::TBodyRef& body, std::string& text,
                         std::string& problem) {
    text.clear();
    if (!bodies.Start(body, problem)) return false;
    std::vector<char> piece(8192 + core::TPieceSource::PieceSlack);
    for (;;) {
        size_t produced = 0;
        if (!bodies.Next(piece.data(), 8192, produced)) {
            problem = bodies.Problem();
            return false;
        }
        if (produced == 0) return true;
        text.append(piece.data(), produced);
    }
}
