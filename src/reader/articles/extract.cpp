/*
 * Writes an article to a text file and tells the user how it went. ExtractArticle asks for a name,
 * refuses index files and calls WriteExtractedFile, which reads the body, has ExtractedFileText
 * lay out the bytes and writes them in one go. A body that reads badly still gives a file with the
 * header; a data file that cannot be opened, or a failed write, does not. The outcome travels back
 * as a status and a message, so the writing code shows no boxes itself.
 */
#include "reader/articles/extract.h"

#include "core/body/lines.h"
#include "core/catalogue/catalogue.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <vector>

#include "core/common/filewriter.h"
#include "core/common/runerror.h"
#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/dialog.h"
#include "framework/views/filedialog.h"
#include "framework/views/msgbox.h"
#include "framework/views/program.h"
#include "framework/views/statictext.h"

namespace reader {
using namespace core;
using namespace fw;

namespace {

// Both prefixes are ten characters long, so title and author start in the same column.
constexpr char TitlePrefix[] = "   Title: ";
constexpr char AuthorPrefix[] = "  Author: ";
constexpr std::string_view LineEnd = "\r\n";

void AppendLine(std::string& out, std::string_view line) {
    out.append(line);
    out.append(LineEnd);
}

TExtractResult Result(TExtractStatus status, std::string message) {
    return TExtractResult{status, std::move(message)};
}

} // namespace

// The notice follows the header for every outcome and is repeated after the text only for BodyOk.
// For the other outcomes the text argument is ignored.
std::string ExtractedFileText(const TExtractFields& article, TBodyOutcome outcome,
                              std::string_view text, std::string_view noticeLine) {
    std::string out;
    // Room for the header, the notices and the added line ends: 16000 bytes of text reserve 16000
    // + 1000 + 256 = 17256. It is no limit; many short lines just make the string grow.
    out.reserve(text.size() + text.size() / 16 + 256);
    AppendLine(out, TitlePrefix + article.Title);
    AppendLine(out, AuthorPrefix + article.Author);
    AppendLine(out, "");
    AppendLine(out, noticeLine);
    AppendLine(out, "");
    switch (outcome) {
    case BodyOk:
        SplitArticleLines(text, [&out](std::string_view line) { AppendLine(out, line); });
        AppendLine(out, "");
        AppendLine(out, noticeLine);
        break;
    case BodyChecksumFailed:
        AppendLine(out, ExtractChecksumLine);
        break;
    case BodyReadFailed:
    // Nothing is added, so the file ends after the notice and its blank line.
    case BodyDamaged:
        break;
    }
    return out;
}

TExtractResult WriteExtractedFile(const std::string& path, const TExtractFields& article,
                                  const std::string& noticeLine) {
    std::string text;
    TBodyOutcome outcome;
    try {
        // Reading comes before any writing, so an error thrown here leaves the file at path
        // untouched.
        outcome = ReadArticleBody(article.Body, text);
    } catch (const TRunError& error) {
        if (error.Code == reHeapExhausted) throw; // heap exhausted stops the program
        // The error may carry no file name; the body's own is shown then.
        const std::string& name = error.FileName.empty() ? article.Body.FileName : error.FileName;
        return Result(ExtractDataUnopenable, CannotOpenText(name, error));
    }

    const std::string content = ExtractedFileText(article, outcome, text, noticeLine);
    text.clear();
    try {
        WriteFileAtomically(path, std::vector<uint8_t>(content.begin(), content.end()));
    } catch (const std::system_error& error) {
        return Result(ExtractWriteFailed,
                      "Cannot write " + path + ": " + error.code().message() + ".");
    }

    // The file has been written by now, whatever the outcome; the status tells how much of the
    // article it holds.
    switch (outcome) {
    case BodyOk:
        return Result(ExtractWritten, "");
    case BodyChecksumFailed:
        return Result(ExtractChecksumFailed, ExtractChecksumLine);
    case BodyDamaged:
        return Result(ExtractBodyUnreadable, "The article in " + article.Body.FileName +
                                                 " is damaged; only its header was extracted.");
    case BodyReadFailed:
        // Leaves the switch for the return below, which reports a short read.
        break;
    }
    return Result(ExtractBodyUnreadable, "The article could not be read from " +
                                             article.Body.FileName +
                                             "; only its header was extracted.");
}

void ExtractArticle(TProgram& app, const TCatalogue& catalogue, const TBodyRef& body,
                    const std::string& title, const std::string& author,
                    const std::string& noticeLine, std::span<const TCatalogue* const> others) {
    if (app.DeskTop == nullptr) return;
    // The inner scope destroys the dialog before the file is written; only the chosen name
    // outlives it.
    std::string fileName;
    {
        auto dialog =
            std::make_unique<TFileDialog>("", "Extract to File", "Extract to File", fdOKButton, 0);
        // First offered: the magazine's directory (the current one when the reader runs).
        if (catalogue.Directory != ".") dialog->ChangeDirectory(catalogue.Directory);
        if (app.DeskTop->ExecView(dialog.get()) != cmFileOpen) return;
        fileName = dialog->GetFileName();
    }
    // The magazine's own files are only ever read: extracting over one would destroy it.
    if (catalogue.IsCatalogueFile(fileName)) {
        ErrorBox(app, "Cannot write " + fileName + ": it is one of the magazine's index files.");
        return;
    }
    // Entries of others may be null and are passed over. The check must stay ahead of
    // WriteExtractedFile, which tests no names and would replace the index file.
    for (const TCatalogue* other : others)
        if (other != nullptr && other->IsCatalogueFile(fileName)) {
            ErrorBox(app, "Cannot write " + fileName + ": it is one of the archive's index files.");
            return;
        }
    const TExtractFields article{catalogue.OpenedBody(body), title, author};
    const TExtractResult result = WriteExtractedFile(fileName, article, noticeLine);
    if (result.Status == ExtractWritten) {
        ShowExtractionCompleted(app, fileName);
    } else {
        ErrorBox(app, result.Message);
    }
}

// Needs a desktop, as its size bounds the box; ExtractArticle has returned early when there is
// none.
void ShowExtractionCompleted(TProgram& app, const std::string& fileName) {
    const std::string text = std::string("\r\r") + CenterMark +
                             "The data has been successfully extracted to " + fileName + ".";
    // 40 x 10 with five rows of text; a name too long for them widens, then heightens it.
    const TPoint size = FitTextBox(text, {40, 10}, 2, 5, app.DeskTop->Size);
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, size.X, size.Y), "Extraction Completed!");
    // The text keeps clear of the frame and the button: at 40 x 10 it covers rows 1 to 5, the five
    // rows asked for above, and the button rows 7 and 8.
    dialog->Insert(new TStaticText(TRect(1, 1, size.X - 1, size.Y - 4), text));
    // Centres the ten-column button: a width of 40 gives (40 - 10) / 2 = 15, so it spans columns
    // 15 to 24.
    const int okLeft = (size.X - 10) / 2;
    dialog->Insert(
        new TButton(TRect(okLeft, size.Y - 3, okLeft + 10, size.Y - 1), "O~K", cmOK, bfDefault));
    dialog->SelectNext(true);
    app.DeskTop->ExecView(dialog.get());
}

} // namespace reader
