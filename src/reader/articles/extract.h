// Extraction of an article to a text file: a short header, the article's lines and the
// publication's notice line, every line ending in CR LF.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/body/bodyread.h"

namespace core {
class TCatalogue;
} // namespace core
namespace fw {
class TProgram;
} // namespace fw

namespace reader {

// The article fields extraction uses: where the body is, and the header's two lines.
struct TExtractFields {
    core::TBodyRef Body;
    std::string Title;
    std::string Author;
};

enum TExtractStatus {
    ExtractWritten,        // the whole article is in the file
    ExtractChecksumFailed, // written: the header and the checksum line
    ExtractBodyUnreadable, // written: the header only (short read or damaged body)
    ExtractDataUnopenable, // nothing written: the data file cannot be opened
    ExtractWriteFailed,    // nothing written: the output cannot be created or written
};

struct TExtractResult {
    TExtractStatus Status = ExtractWritten;
    std::string Message; // what the error box says; empty when the article was written whole
};

inline constexpr char ExtractChecksumLine[] = "Checksum error while reading article!";

// The bytes of an extracted file, given what reading the body gave (text only for BodyOk).
std::string ExtractedFileText(const TExtractFields& article, core::TBodyOutcome outcome,
                              std::string_view text, std::string_view noticeLine);

// Reads the body and writes the file at path through a temporary file in the same
// directory, renamed over path only when complete: a failure leaves any old file as it was.
TExtractResult WriteExtractedFile(const std::string& path, const TExtractFields& article,
                                  const std::string& noticeLine);

// Asks for a file name ("Extract to File"), writes the file, then shows the completion box,
// or an error box naming the file and the problem. Cancelling the file dialog does nothing;
// a name that is one of the catalogue's index files, or of the others' (the other disks of an
// archive), is refused.
void ExtractArticle(fw::TProgram& app, const core::TCatalogue& catalogue,
                    const core::TBodyRef& body, const std::string& title, const std::string& author,
                    const std::string& noticeLine,
                    std::span<const core::TCatalogue* const> others = {});

// The modal "Extraction Completed!" box naming the file.
void ShowExtractionCompleted(fw::TProgram& app, const std::string& fileName);

} // namespace reader
