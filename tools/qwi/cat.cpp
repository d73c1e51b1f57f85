// qwi cat FILE N: the lines of one record as the reader's article window holds them.
#include "cli.h"
#include "core/body/bodyread.h"
#include "core/body/lines.h"
#include "core/common/runerror.h"
#include "cp437.h"
#include "indexreader.h"
#include "qwierror.h"
#include "recordnumber.h"

#include <string>

namespace qwi {
using namespace core;

namespace {

// The exit status and the line endings promised here are produced by RunCat, so the two must
// change together.
constexpr char Help[] =
    "usage: qwi cat FILE N [--raw]\n"
    "\n"
    "Prints the lines of record N (counting from 1) of the index file FILE, as the reader\n"
    "shows them: descrambled, unpacked and checksum-tested as the record says. Each line\n"
    "ends in LF and the PC characters 128-255 are written as UTF-8; control bytes other\n"
    "than tab show as their PC glyphs, so a file cannot send commands to the terminal.\n"
    "  --raw   write the bytes unchanged, each line ending in CR LF\n"
    "Exits 1 on a checksum error, a body that runs past the end of the file, or a file\n"
    "that cannot be read.\n";

} // namespace

// Prints nothing to stdout until the whole body has been read and split, so a failure never leaves
// half an article behind.
int RunCat(const TArguments& args) {
    if (WantsHelp(args)) return PrintHelp(Help);
    bool raw = false;
    TArguments operands;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        // A lone "-" counts as an operand, being shorter than two characters. After "--" so does
        // anything else, which lets a file name start with a dash.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-')
            operands.push_back(arg);
        else if (arg == "--")
            optionsEnded = true;
        else if (arg == "--raw")
            raw = true;
        else
            return UsageError("cat", "unknown option '" + arg + "'");
    }
    if (operands.size() != 2) return UsageError("cat", "needs a FILE and a record number N");
    const std::string& path = operands[0];

    const TIndexRecords records = ReadCompleteIndex(path);
    const int number = ParseRecordNumber(operands[1], records);
    // Relies on ParseRecordNumber giving a number from 1 to the count of entries. A 0 would wrap
    // round to a huge index.
    const TIndexEntry& entry = records.Image.Entries[static_cast<size_t>(number - 1)];
    const std::string where = path + ": record " + std::to_string(number) + ": ";

    std::string text;
    TBodyOutcome outcome;
    try {
        outcome = ReadArticleBody(BodyIn(path, entry), text);
    } catch (const TRunError& error) {
        // A read error is rethrown with the path in front, so it leaves through the exception path
        // and not through the outcomes below.
        throw TQwiError(path + ": " + ReadFailureText(error.Code));
    }
    switch (outcome) {
    case BodyOk:
        break;
    case BodyChecksumFailed:
        Complain("cat", where + "Checksum error while reading article");
        return 1;
    case BodyReadFailed:
        Complain("cat", where + "the body (offset " + std::to_string(entry.Body.Offset) + ", " +
                            std::to_string(entry.Body.Length) +
                            " bytes) runs past the end of the file");
        return 1;
    case BodyDamaged:
        // One outcome covers two causes. The stored length tells them apart: if it is within the
        // limit, the expansion must have been too large.
        if (entry.Body.Length > MaxStoredLength)
            Complain("cat", where + "the article is damaged (its body of " +
                                std::to_string(entry.Body.Length) + " bytes is longer than the " +
                                std::to_string(MaxStoredLength) + " bytes a body may have)");
        else
            Complain("cat", where + "the article is damaged (its packed body expands past " +
                                std::to_string(MaxExpandedLength) + " bytes)");
        return 1;
    }

    std::string out;
    SplitArticleLines(text, [&](std::string_view line) {
        // Raw output restores the CR LF that splitting took off and leaves the bytes alone.
        // Otherwise control bytes other than tab become glyphs, so they cannot act on a terminal.
        if (raw) {
            out += line;
            out += "\r\n";
        } else {
            out += Cp437ToUtf8(line, TControlBytes::GlyphsButTab);
            out += '\n';
        }
    });
    Print(out);
    return 0;
}

} // namespace qwi
