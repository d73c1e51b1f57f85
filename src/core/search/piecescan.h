// The scan of a body that arrives in pieces: each piece is scanned while it is in the cache,
// and the work on the body stops at its first match.
#pragma once

#include <cstddef>
#include <memory>

#include "core/search/bodyscan.h"

namespace core {

// Gives a body's text piece by piece.
class TPieceSource {
  public:
    virtual ~TPieceSource() = default;
    // Writes the next piece of the text at out (room for capacity bytes, and PieceSlack more
    // that may be written over but are not text) and sets produced; 0 at the end of the body.
    // False when the body cannot be read on (the source keeps the reason).
    virtual bool Next(char* out, size_t capacity, size_t& produced) = 0;

    static constexpr size_t PieceSlack = 128;
};

enum TPieceScanOutcome { PieceScanNoMatch, PieceScanMatch, PieceScanFailed };

// The buffer a scan of pieces works in: reused from body to body, one per thread.
class TPieceScanBuffer {
  public:
    // Pieces of at most Piece bytes: a multiple of the scramble key's 136 bytes, so that a
    // piece can be descrambled on its own, and small enough to stay in the core's cache.
    static constexpr size_t Piece = 136 * 240;
    // The first piece of a body is smaller: a match on its first lines ends the work sooner.
    static constexpr size_t FirstPiece = 136 * 32;

    TPieceScanBuffer();
    char* Text() { return Data.get() + MaxPhrase; }

  private:
    // Room before a piece for the tail of the one before it, which a match may start in.
    std::unique_ptr<char[]> Data;
};

// The first match of the scanner in the text that source gives, with its context as
// ScanBody takes it from the whole text. After a match the source is read on only as far as
// the text after the hit line needs.
TPieceScanOutcome ScanBodyPieces(TPieceSource& source, const TPhraseScanner& scanner,
                                 TPieceScanBuffer& buffer, TBodyMatch& match);

} // namespace core
