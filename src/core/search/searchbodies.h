// Article bodies as the search reads them: the stored block through descrambling and
// expansion, with the data files kept open while the search runs and the buffers reused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/body/packets.h"
#include "core/catalogue/bodyref.h"
#include "core/search/piecescan.h"
#include "core/search/searchfiles.h"
#include "core/search/storedprobe.h"

namespace core {

class TBinaryFile;

// One thread's reader of bodies: its own buffers, and the files of shared (when given, it
// outlives this) or else its own open files.
class TSearchBodies : public TPieceSource {
  public:
    explicit TSearchBodies(std::string directory, const TSearchFiles* shared = nullptr);
    ~TSearchBodies() override;
    TSearchBodies(const TSearchBodies&) = delete;
    TSearchBodies& operator=(const TSearchBodies&) = delete;

    // Starts reading a body piece by piece (Next gives its text). False, with the reason in
    // problem, when the data file cannot be opened or the body is damaged.
    bool Start(const TBodyRef& body, std::string& problem);
    // The next piece of the body that Start began; capacity at least 136 bytes. A read that
    // comes up short ends the text there. False when the body cannot be read on or turns out
    // damaged, with the reason in Problem().
    bool Next(char* out, size_t capacity, size_t& produced) override;
    const std::string& Problem() const { return PieceProblem; }

    // Reads the stored bytes of the body that Start began, in place of its text, and tells
    // whether they show that it cannot hold the phrase: all of them read, not both of the
    // probe's bytes in their text, and that text not long enough to be damaged; the body is
    // then done with. False as soon as both bytes have been seen, and on anything else (a
    // failed read among them): Next then gives the body's text from its start, as after
    // Start.
    bool CannotHold(TStoredProbe& probe);

    // Data files kept open at most. A department gathers articles from every issue, so the
    // catalogue order goes from file to file: the largest magazine's 32 files all stay open.
    static constexpr size_t MaxOpenFiles = 64;

  private:
    // A file of its own is kept as a shared one is: name, handle, size.
    using TOpenFile = TSearchFiles::TFile;
    struct TFileAt {
        const TBinaryFile* File;
        uint64_t Size;
    };
    TFileAt Open(const std::string& name);
    char* StoredBuffer(size_t size);
    std::string Path(const std::string& name) const { return Directory + name; }
    // Calls use(file, available) with the body's data file open and the body within the
    // longest stored length (available: the stored bytes the file holds of it). A file that
    // does not open or read, or a longer body, puts its message in problem: false.
    template <class TUse> bool UseBodyFile(const TBodyRef& body, std::string& problem, TUse&& use);
    bool Refill();

    std::string Directory;
    const TSearchFiles* Shared;
    std::vector<TOpenFile> Files; // the most recently opened last
    std::unique_ptr<char[]> Stored;
    // Stored bytes of a packed body read at once. The first read of a body is small, so that a
    // match near the start does not pay for reading far past it; the later ones hold four
    // pieces of text, for a quarter of the calls into the kernel, and still stay in the
    // core's second-level cache.
    static constexpr size_t StoredPiece = TPieceScanBuffer::Piece * 4;
    static constexpr size_t FirstStoredPiece = TPieceScanBuffer::FirstPiece;
    static_assert(StoredPiece % ScrambleKeyLength == 0 && FirstStoredPiece % ScrambleKeyLength == 0,
                  "each stored piece starts on the key's start");
    size_t StoredWant = FirstStoredPiece;
    size_t StoredCapacity = 0;
    TPacketExpander Packets; // a packed body, descrambled as it is expanded

    // The body being read piece by piece.
    const TBodyRef* Body = nullptr;
    const TBinaryFile* File = nullptr;
    uint64_t StoredNext = 0, StoredLeft = 0; // where the next stored bytes are, how many
    size_t Given = 0;                        // text bytes given so far
    size_t InPos = 0, InEnd = 0;             // stored bytes of a packed body not yet expanded
    size_t Kept = 0, KeptAt = 0; // stored bytes of a plain body read by CannotHold, not given
    std::string PieceProblem;
};

} // namespace core
