// qwi verify FILE...: checks every record and reports each problem.
#include "cli.h"
#include "core/body/bodyread.h"
#include "core/body/packets.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/indexwriter.h"
#include "cp437.h"
#include "indexreader.h"
#include "jsonlines.h"
#include "qwierror.h"

#include <array>
#include <string>
#include <vector>

namespace qwi {
using namespace core;

namespace {

// Checks index files record by record and turns each finding into a message, printed as plain text
// or JSON Lines. RunVerify parses the arguments and calls VerifyFile once per path. VerifyFile
// loads the record table, gives up early if the table itself is unusable, then tests each record's
// raw length bytes, order key and body. Packed bodies go on to PackedStreamProblem. Problems
// travel as finished strings, and a non-empty list for any file makes the exit status a failure.
constexpr char Help[] =
    "usage: qwi verify [--json] FILE...\n"
    "\n"
    "Checks every record of each index file: string lengths within their capacity, the\n"
    "body inside the file and clear of the record table, the checksum, a packed stream\n"
    "well formed and within bounds, and an order key from 0 to 998. Reports each problem\n"
    "and exits 0 only when every file is clean.\n"
    "  --json  JSON Lines instead: one object per problem and one per file (see qwi(1))\n";

// Inclusive upper bound: a key of 998 passes and 999 is reported.
constexpr uint16_t MaxOrderKey = 998;

// At is the offset, within one raw record, of the byte holding the string's length; Capacity is
// the largest value that byte may have.
struct TStringField {
    const char* Name;
    size_t At, Capacity;
};
// Keep the array size equal to the number of rows: a size left too large would add a zeroed row
// whose null Name is then used to build a message.
constexpr std::array<TStringField, 5> StringFields = {{
    {"title", indexrecord::AtTitle, MaxTitle},
    {"date", indexrecord::AtDate, MaxDate},
    {"author", indexrecord::AtAuthor, MaxAuthor},
    {"keywords", indexrecord::AtKeywords, MaxKeywords},
    {"department", indexrecord::AtDepartment, MaxDepartmentName},
}};

// The problem of a packed stream (descrambled as it is read when `scrambled`), or "" when
// sound. A stream that ends inside its last packet is reported so unless the packets before
// it already pass the limit.
std::string PackedStreamProblem(const std::vector<uint8_t>& stream, bool scrambled) {
    const TPacketCheck check = CheckPackedStream(stream.data(), stream.size(), scrambled);
    // The cut is reported first only while the text before it is within the limit; otherwise
    // control falls through to the size test below.
    if (check.Cut && check.TextBefore <= MaxExpandedLength)
        return "the packed stream ends inside the packet at byte " + std::to_string(check.CutAt) +
               " (it needs " + std::to_string(check.Needs) + " more bytes, " +
               std::to_string(check.Remain) + " remain)";
    if (check.Text > MaxExpandedLength)
        return "the packed stream expands past " + std::to_string(MaxExpandedLength) + " bytes";
    return "";
}

// The problems of one file, each a full message line.
std::vector<std::string> VerifyFile(const std::string& path) {
    std::vector<std::string> problems;
    const TIndexRecords records = ReadIndexRecords(path);
    const uint16_t count = records.Image.Count;
    // Problems with the table as a whole end the check at once, so such a file yields exactly one
    // message and none of its records are examined.
    if (records.Image.Status == IndexImageTooMany) {
        problems.push_back(path + ": declares " + std::to_string(count) + " records; at most " +
                           std::to_string(MaxIndexEntries) +
                           " are allowed, so the reader skips the file");
        return problems;
    }
    if (records.Image.Status == IndexImageShort) {
        // The count takes the first two bytes, so a file of 0 or 1 bytes has no count to quote and
        // gets its own wording.
        problems.push_back(records.FileSize < 2
                               ? path + ": too short to hold a record count"
                               : path + ": ends inside its record table (" + std::to_string(count) +
                                     " records need " + std::to_string(2 + IndexEntrySize * count) +
                                     " bytes, the file has " + std::to_string(records.FileSize) +
                                     ")");
        return problems;
    }

    // First byte after the table: the two-byte count, then count records of IndexEntrySize bytes
    // each.
    const uint64_t tableEnd = 2 + IndexEntrySize * count;
    std::vector<uint8_t> block;
    for (size_t r = 0; r < count; ++r) {
        const TIndexEntry& entry = records.Image.Entries[r];
        // Length bytes are tested in the raw table, while the order key and body reference come
        // from the decoded entry. Both must be indexed by the same r; messages number records from
        // 1.
        const uint8_t* raw = records.Table.data() + r * IndexEntrySize;
        const std::string where = path + ": record " + std::to_string(r + 1) + ": ";
        for (const TStringField& field : StringFields) {
            if (raw[field.At] > field.Capacity)
                problems.push_back(where + field.Name + " length " + std::to_string(raw[field.At]) +
                                   " exceeds its capacity of " + std::to_string(field.Capacity));
        }
        if (entry.OrderKey > MaxOrderKey)
            problems.push_back(where + "order key " + std::to_string(entry.OrderKey) +
                               " is outside 0 to " + std::to_string(MaxOrderKey));

        const TBodyRef& body = entry.Body;
        const uint32_t offset = body.Offset, length = body.Length;
        const std::string span =
            "(offset " + std::to_string(offset) + ", " + std::to_string(length) + " bytes)";
        // An empty body occupies no bytes, so its offset may point anywhere. An overlap does not
        // end the record's checks: the body is still read and tested below.
        if (length > 0 && offset < tableEnd)
            problems.push_back(where + "the body " + span + " overlaps the record table");
        // The sum is widened to 64 bits because it could wrap in 32: offset 4294967295 plus length
        // 2 would become 1 and seem to fit. An overlong body that also leaves the file is not
        // caught here but reported as running past the end.
        if (static_cast<uint64_t>(offset) + length <= records.FileSize &&
            length > MaxStoredLength) {
            problems.push_back(where + "the body " + span + " is longer than the " +
                               std::to_string(MaxStoredLength) +
                               " bytes a body may have, so the reader reports it as damaged");
            // Moves on before the block is read, so an overlong body is never loaded or
            // checksummed.
            continue;
        }
        if (!ReadStoredBlock(records, offset, length, block)) {
            problems.push_back(where + "the body " + span + " runs past the end of the file (" +
                               std::to_string(records.FileSize) + " bytes)");
            // Without the stored bytes, neither the checksum nor the packed stream can be tested.
            continue;
        }
        // The sum covers the bytes as stored, before any descrambling. A mismatch does not skip
        // the stream test, so one body can yield both problems.
        if (body.HasChecksum && !ChecksumMatches(block.data(), block.size(), body.Checksum))
            problems.push_back(where + "checksum mismatch: the record says " +
                               std::to_string(body.Checksum) + ", the stored bytes add up to " +
                               std::to_string(ByteSum(block)));
        if (body.Packed) {
            const std::string stream = PackedStreamProblem(block, body.Scrambled);
            if (!stream.empty()) problems.push_back(where + stream);
        }
    }
    return problems;
}

} // namespace

int RunVerify(const TArguments& args) {
    if (WantsHelp(args)) return PrintHelp(Help);
    bool json = false;
    const std::optional<TArguments> paths = OperandsAndFlags("verify", args, {{"--json", &json}});
    // No value means the arguments were not accepted, which differs from an accepted but empty
    // list of files, handled next.
    if (!paths) return ExitUsage;
    if (paths->empty()) return UsageError("verify", "needs at least one FILE");
    int status = 0;
    for (const std::string& path : *paths) {
        std::vector<std::string> problems;
        try {
            problems = VerifyFile(path);
        } catch (const TQwiError& error) {
            // The assignment never completed, so the list is still empty and the error becomes the
            // file's single problem. The loop then goes on to the next path.
            problems.push_back(error.what());
        }
        // Set ahead of the JSON branch, which leaves the iteration early. Status is never reset,
        // so one bad file decides the exit code even when later ones pass.
        if (!problems.empty()) status = ExitFailure;
        if (json) {
            // The problems go to stdout with their file, not to stderr.
            std::string out;
            for (const std::string& problem : problems)
                out += JsonLine({{"type", "problem"},
                                 {"file", VisibleName(path)},
                                 {"message", VisibleName(problem)}});
            // The file's summary object follows its problem objects, and all are printed in one
            // call. A sound file still gets its summary, with a count of 0.
            Print(out + JsonLine({{"type", "file"},
                                  {"file", VisibleName(path)},
                                  {"ok", problems.empty()},
                                  {"problems", problems.size()}}));
            continue;
        }
        for (const std::string& problem : problems)
            Complain("verify", problem);
        if (problems.empty()) {
            Print(VisibleName(path) + ": ok\n");
        } else {
            Print(VisibleName(path) + ": " + std::to_string(problems.size()) +
                  (problems.size() == 1 ? " problem\n" : " problems\n"));
            status = ExitFailure;
        }
    }
    return status;
}

} // namespace qwi
