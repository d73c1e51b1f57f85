#include "core/search/piecescan.h"

#include "core/body/lines.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace core {

namespace {

// Enough of a line for its context text: the LF a CR LF break leaves at its start, then
// MaxContext characters.
constexpr size_t HeadSize = MaxContext + 1;

const char* LastCr(const char* at, size_t count) {
    return static_cast<const char*>(::memrchr(at, Cr, count));
}

const char* FirstCr(const char* at, size_t count) {
    return static_cast<const char*>(std::memchr(at, Cr, count));
}

// The start of a line, as much of it as its context text can take.
struct THead {
    char Text[HeadSize];
    size_t Size = 0;
    bool AfterCr = false; // not the body's first line

    void Start(bool afterCr) {
        Size = 0;
        AfterCr = afterCr;
    }
    void Take(const char* at, size_t count) {
        const size_t n = std::min(count, HeadSize - Size);
        std::memcpy(Text + Size, at, n);
        Size += n;
    }
};

// The lines of the text scanned so far, as far as the context of a match needs them.
struct TLines {
    THead Previous, Current;
    bool HasPrevious = false;
    uint32_t Number = 1;

    void Advance(const char* at, size_t count) { Advance(at, count, CountCr({at, count})); }
    // The same with the CRs of the text already counted.
    void Advance(const char* at, size_t count, size_t crs) {
        if (count == 0) return;
        if (crs == 0) {
            Current.Take(at, count);
            return;
        }
        Number += static_cast<uint32_t>(crs);
        const char* last = LastCr(at, count);
        if (crs >= 2) {
            const char* before = LastCr(at, static_cast<size_t>(last - at));
            Previous.Start(true);
            Previous.Take(before + 1, static_cast<size_t>(last - before - 1));
        } else {
            Previous = Current;
            Previous.Take(at, static_cast<size_t>(last - at));
        }
        HasPrevious = true;
        Current.Start(true);
        Current.Take(last + 1, static_cast<size_t>(at + count - last - 1));
    }
};

// What follows the match: the rest of the hit line and the text after it.
struct TRest {
    explicit TRest(THead& line) : Line(line) {}
    THead& Line;
    bool LineEnded = false;
    std::string After;
    bool AfterEndsAtCr = false;
    bool Done = false;

    void Take(const char* at, size_t count) {
        const char* const end = at + count;
        if (!LineEnded) {
            const char* cr = FirstCr(at, count);
            Line.Take(at, static_cast<size_t>((cr != nullptr ? cr : end) - at));
            if (cr == nullptr) return;
            LineEnded = true;
            at = cr + 1;
        }
        if (Done || at == end) return;
        const char* cr = FirstCr(at, static_cast<size_t>(end - at));
        const size_t take = static_cast<size_t>((cr != nullptr ? cr : end) - at);
        const size_t room = AfterSize - After.size();
        After.append(at, std::min(take, room));
        AfterEndsAtCr = cr != nullptr && take <= room;
        Done = cr != nullptr || After.size() >= AfterSize;
    }
};

// The context from the lines around the match, as MatchContext takes it from a short text
// that holds just those lines: the previous line, the hit line and the one after it.
TBodyMatch ContextOf(const TLines& lines, size_t matchInLine, const TRest& rest) {
    std::string text;
    if (lines.HasPrevious) {
        if (lines.Previous.AfterCr) text += Cr;
        text.append(lines.Previous.Text, lines.Previous.Size);
        text += Cr;
    }
    const size_t lineStart = text.size();
    text.append(lines.Current.Text, lines.Current.Size);
    if (rest.LineEnded) {
        text += Cr;
        text += rest.After;
        if (rest.AfterEndsAtCr) text += Cr;
    }
    // A match at a CR stands at the CR that starts the hit line.
    const size_t at = matchInLine == 0 ? lineStart - 1 : lineStart + matchInLine - 1;
    TBodyMatch match = MatchContext(text, at);
    match.LineNumber = lines.Number;
    return match;
}

} // namespace

TPieceScanBuffer::TPieceScanBuffer()
    : Data(std::make_unique_for_overwrite<char[]>(MaxPhrase + Piece + TPieceSource::PieceSlack)) {}

TPieceScanOutcome ScanBodyPieces(TPieceSource& source, const TPhraseScanner& scanner,
                                 TPieceScanBuffer& buffer, TBodyMatch& match) {
    char* const piece = buffer.Text();
    // A match may start in the last phrase length - 1 bytes of a piece and end in the next.
    const size_t carryMax = scanner.Length() == 0 ? 0 : scanner.Length() - 1;
    TLines lines;
    size_t carry = 0;
    for (size_t capacity = TPieceScanBuffer::FirstPiece;; capacity = TPieceScanBuffer::Piece) {
        size_t got = 0;
        if (!source.Next(piece, capacity, got)) return PieceScanFailed;
        if (got == 0) return PieceScanNoMatch;
        const char* const start = piece - carry;
        const size_t size = carry + got;
        size_t crs = 0, counted = 0;
        const size_t at = scanner.Find({start, size}, crs, counted);
        if (at != TPhraseScanner::npos) {
            // Only the bytes from where the scan stopped counting to the match are counted.
            lines.Advance(start, counted, crs);
            lines.Advance(start + counted, at + 1 - counted);
            const size_t matchInLine = lines.Current.Size;
            TRest rest(lines.Current);
            rest.Take(start + at + 1, size - at - 1);
            while (!rest.Done) {
                if (!source.Next(piece, TPieceScanBuffer::Piece, got)) return PieceScanFailed;
                if (got == 0) break;
                rest.Take(piece, got);
            }
            match = ContextOf(lines, matchInLine, rest);
            return PieceScanMatch;
        }
        const size_t keep = std::min(carryMax, size);
        lines.Advance(start, size - keep, crs);
        std::memmove(piece - keep, start + size - keep, keep);
        carry = keep;
    }
}

} // namespace core
