// Builds index files: the code behind `qwi pack` and the test fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core {

// One article to be written. Strings are bytes in the PC character set.
struct TArticleSource {
    std::string Title, Date, Author, Keywords, Department;
    uint16_t OrderKey = 0, OrderWeight = 0;
    bool OrderByWeight = false;
    std::string Body;     // the text, lines ending in CR LF
    bool Scramble = true; // store the body scrambled (Plain = 0)
    bool Pack = true;     // store the body run-length packed
    bool Extended = true; // 32-bit fields and a tested checksum; false: 16-bit record
    uint32_t Gap = 0;     // filler bytes written before this body (places it further out)
};

// The run-length packed form of bytes (literals up to 128, runs up to 127).
std::vector<uint8_t> PackRuns(const std::vector<uint8_t>& text);

// Byte sum of a block, as the checksum field holds it.
uint32_t ByteSum(const std::vector<uint8_t>& bytes);

// The whole file: count, scrambled table, bodies in order. An Extended record leaves its
// 16-bit position and size at 0; a 16-bit record leaves the 32-bit ones and its checksum at 0.
// Throws std::invalid_argument when a 16-bit record cannot describe its body or there are more than
// 50 articles.
std::vector<uint8_t> BuildIndexFile(const std::vector<TArticleSource>& articles);

} // namespace core
