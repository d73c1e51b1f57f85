// qwi list FILE...: a readable table of each file's records.
#include "cli.h"
#include "cp437.h"
#include "indexreader.h"
#include "jsonlines.h"
#include "qwierror.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace core;

namespace qwi {

namespace {

constexpr char Help[] =
    "usage: qwi list [--json] FILE...\n"
    "\n"
    "Prints a table of the records of each index file: number, flags (S scrambled,\n"
    "P packed, C 32-bit record with a tested checksum; '-' when not), body offset and\n"
    "stored length, checksum, order key and weight, department and title.\n"
    "  --json  JSON Lines instead: one object per file and one per record (see qwi(1))\n";

// Counts the bytes that do not continue a UTF-8 sequence, which gives the number of code points:
// an accented letter of two bytes counts as 1.
size_t WidthOf(const std::string& utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Pads by code points because printf's width counts bytes and would set columns askew after a
// non-ASCII name. Text already as wide as the column comes back whole, never cut.
std::string Padded(std::string text, size_t width) {
    const size_t have = WidthOf(text);
    if (have < width) text.append(width - have, ' ');
    return text;
}

// The result has three characters in fixed places, so a scrambled, unpacked record with a checksum
// gives "S-C".
std::string FlagsOf(const TBodyRef& body) {
    return {body.Scrambled ? 'S' : '-', body.Packed ? 'P' : '-', body.HasChecksum ? 'C' : '-'};
}

// The lines are collected in one string, so a file that fails to read throws before anything of it
// is printed.
std::string ListFileJson(const std::string& path) {
    const TIndexRecords records = ReadCompleteIndex(path);
    const auto& entries = records.Image.Entries;
    const std::string file = VisibleName(path);
    std::string out = JsonLine({{"type", "file"},
                                {"file", file},
                                {"records", entries.size()},
                                {"bytes", records.FileSize}});
    for (size_t i = 0; i < entries.size(); ++i) {
        const TIndexEntry& entry = entries[i];
        const TBodyRef& body = entry.Body;
        // Record numbers start at 1, as on the command line. The checksum key is present in every
        // record, null when there is none; both arms are wrapped in TJson because the conditional
        // needs one type.
        out += JsonLine({{"type", "record"},
                         {"file", file},
                         {"record", i + 1},
                         {"flags", FlagsOf(body)},
                         {"offset", body.Offset},
                         {"length", body.Length},
                         {"checksum", body.HasChecksum ? TJson(body.Checksum) : TJson(nullptr)},
                         {"order", entry.OrderKey},
                         {"weight", entry.OrderWeight},
                         {"department_name", FieldText(entry.Department)},
                         {"title", FieldText(entry.Title)}});
    }
    return out;
}

std::string ListFile(const std::string& path) {
    const TIndexRecords records = ReadCompleteIndex(path);
    const auto& entries = records.Image.Entries;
    std::string out = VisibleName(path) + ": " + std::to_string(entries.size()) +
                      (entries.size() == 1 ? " record, " : " records, ") +
                      std::to_string(records.FileSize) + " bytes\n";
    // A file without records gets its summary line alone, without a table heading.
    if (entries.empty()) return out;

    // Starting from the heading's own width keeps the heading inside the column when every name is
    // shorter. All names are measured before the first row is written; the title comes last and
    // needs no width.
    size_t departmentWidth = WidthOf("Department");
    for (const TIndexEntry& entry : entries)
        departmentWidth = std::max(departmentWidth, WidthOf(FieldText(entry.Department)));
    // Holds only the numeric columns, whose width is bounded by their types. Department and title
    // are appended to the string instead, since their length is not.
    char row[160];
    std::snprintf(row, sizeof row, "%4s  %-5s %10s %10s %10s %5s %6s  ", "#", "Flags", "Offset",
                  "Length", "Checksum", "Order", "Weight");
    out += row + Padded("Department", departmentWidth) + "  Title\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const TIndexEntry& entry = entries[i];
        const TBodyRef& body = entry.Body;
        const std::string flags = FlagsOf(body);
        // Kept as text so that one row format serves both a number and the dash.
        char checksum[16] = "-";
        if (body.HasChecksum)
            std::snprintf(checksum, sizeof checksum, "%u", static_cast<unsigned>(body.Checksum));
        std::snprintf(row, sizeof row, "%4zu  %-5s %10u %10u %10s %5u %6u  ", i + 1, flags.c_str(),
                      static_cast<unsigned>(body.Offset), static_cast<unsigned>(body.Length),
                      checksum, static_cast<unsigned>(entry.OrderKey),
                      static_cast<unsigned>(entry.OrderWeight));
        out += row;
        out += Padded(FieldText(entry.Department), departmentWidth);
        out += "  " + FieldText(entry.Title) + '\n';
    }
    return out;
}

} // namespace

int RunList(const TArguments& args) {
    if (WantsHelp(args)) return PrintHelp(Help);
    bool json = false;
    const std::optional<TArguments> paths = OperandsAndFlags("list", args, {{"--json", &json}});
    if (!paths) return ExitUsage;
    if (paths->empty()) return UsageError("list", "needs at least one FILE");
    int status = 0;
    bool first = true;
    // A file that fails is reported and the loop goes on; status then stays at failure even if
    // later files succeed.
    for (const std::string& path : *paths) {
        try {
            std::string table = json ? ListFileJson(path) : ListFile(path);
            // The blank line separates tables. Since first is cleared only after a table was
            // printed, a failed first file does not leave a blank line at the top. JSON output
            // gets none, as each of its lines must be an object.
            if (!first && !json) Print("\n");
            Print(table);
            first = false;
        } catch (const TQwiError& error) {
            Complain("list", error.what());
            status = ExitFailure;
        }
    }
    return status;
}

} // namespace qwi
