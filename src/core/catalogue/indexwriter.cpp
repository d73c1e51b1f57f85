/*
 * Assembles an index file in memory. BuildIndexFile reserves the count and table first, then for
 * each article packs and scrambles the body, writes its record into the table and appends the
 * stored bytes. Offsets come from the file's size as it grows, so bodies must be appended in
 * record order. The table is scrambled last, once its records are complete.
 */
#include "core/catalogue/indexwriter.h"

#include "core/catalogue/indexfile.h"
#include "core/catalogue/scramble.h"

#include <stdexcept>

namespace core {

namespace {

// A literal starts with its count, 1 to 128, and a run with 128 plus its length. 127 is therefore
// the longest run, giving 255, the largest byte.
constexpr size_t MaxLiteral = 128, MaxRun = 127;
// Shorter runs cost as much packed as they do inside a literal.
constexpr size_t MinRun = 3;

void FlushLiteral(std::vector<uint8_t>& out, const uint8_t* start, size_t count) {
    if (count == 0) return;
    out.push_back(static_cast<uint8_t>(count));
    out.insert(out.end(), start, start + count);
}

} // namespace

// Bytes wait between literalStart and i until a run or a full literal flushes them. The text
// "aabbbb" becomes 2, a, a, 132, b: the pair is too short for a run and stays literal.
std::vector<uint8_t> PackRuns(const std::vector<uint8_t>& text) {
    std::vector<uint8_t> out;
    // Enough for text without runs: 300 such bytes split into literals of 128, 128 and 44, taking
    // 303.
    out.reserve(text.size() + text.size() / MaxLiteral + 1);
    const uint8_t* data = text.data();
    const size_t size = text.size();
    size_t literalStart = 0, i = 0;
    while (i < size) {
        size_t run = 1;
        while (i + run < size && run < MaxRun && data[i + run] == data[i])
            ++run;
        if (run >= MinRun) {
            FlushLiteral(out, data + literalStart, i - literalStart);
            out.push_back(static_cast<uint8_t>(128 + run));
            out.push_back(data[i]);
            i += run;
            literalStart = i;
        } else {
            ++i;
            if (i - literalStart == MaxLiteral) {
                FlushLiteral(out, data + literalStart, MaxLiteral);
                literalStart = i;
            }
        }
    }
    // Writes the bytes still waiting; nothing is left to write when the text ended in a run.
    FlushLiteral(out, data + literalStart, i - literalStart);
    return out;
}

uint32_t ByteSum(const std::vector<uint8_t>& bytes) {
    uint32_t sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    return sum;
}

std::vector<uint8_t> BuildIndexFile(const std::vector<TArticleSource>& articles) {
    if (articles.size() > static_cast<size_t>(MaxIndexEntries)) {
        throw std::invalid_argument("an index file holds at most 50 articles, not " +
                                    std::to_string(articles.size()));
    }
    const size_t count = articles.size();
    // With 3 articles the table ends at 752, which is where the first body goes if its Gap is 0.
    const size_t tableEnd = 2 + IndexEntrySize * count;
    std::vector<uint8_t> file(tableEnd, 0);
    file[0] = static_cast<uint8_t>(count);
    file[1] = static_cast<uint8_t>(count >> 8);

    for (size_t n = 0; n < count; ++n) {
        const TArticleSource& source = articles[n];
        std::vector<uint8_t> stored(source.Body.begin(), source.Body.end());
        if (source.Pack) stored = PackRuns(stored);
        // Scrambling follows packing, so a reader must descramble before unpacking. Descramble
        // serves both directions, as DecodeIndexImage uses the same call to read.
        if (source.Scramble) Descramble(stored.data(), stored.size());

        // Held in 64 bits so that a large Gap cannot wrap the sum before the limit tests.
        const uint64_t offset = static_cast<uint64_t>(file.size()) + source.Gap;
        const std::string which = "article " + std::to_string(n + 1);
        if (offset + stored.size() > UINT32_MAX) {
            throw std::invalid_argument(which + ": the file would grow past 4 GiB");
        }
        if (!source.Extended && (offset > UINT16_MAX || stored.size() > UINT16_MAX)) {
            throw std::invalid_argument(
                which + ": a 16-bit record cannot describe a body at offset " +
                std::to_string(offset) + " of " + std::to_string(stored.size()) + " bytes");
        }

        TIndexEntry entry;
        entry.Title = source.Title;
        entry.Date = source.Date;
        entry.Author = source.Author;
        entry.Keywords = source.Keywords;
        entry.Department = source.Department;
        entry.OrderKey = source.OrderKey;
        entry.OrderWeight = source.OrderWeight;
        entry.OrderByWeight = source.OrderByWeight ? 1 : 0;
        entry.Packed = source.Pack ? 1 : 0;
        entry.Plain = source.Scramble ? 0 : 1;
        entry.Extended = source.Extended ? 1 : 0;
        if (source.Extended) {
            entry.Offset32 = static_cast<uint32_t>(offset);
            entry.Length32 = static_cast<uint32_t>(stored.size());
            // Summed over the bytes as stored, after packing and scrambling, not over the original
            // text.
            entry.Checksum = ByteSum(stored);
        } else {
            entry.Offset16 = static_cast<uint16_t>(offset);
            entry.Length16 = static_cast<uint16_t>(stored.size());
        }
        // The address is taken afresh for each record, since appending a body may move the file's
        // storage.
        EncodeIndexEntry(entry, file.data() + 2 + IndexEntrySize * n);

        // Writes the Gap as zero bytes, so the body lands exactly at the offset its record holds.
        file.resize(static_cast<size_t>(offset), 0);
        file.insert(file.end(), stored.begin(), stored.end());
    }
    // Starts after the count, which stays readable as it is.
    Descramble(file.data() + 2, IndexEntrySize * count);
    return file;
}

} // namespace core
