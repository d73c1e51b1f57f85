// The article text file: a header block of `Name: value` lines, a blank line, the body.
// UTF-8 outside; the fields and body it yields are code page 437, lines ending CR LF.
#pragma once

#include "core/catalogue/indexwriter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qwi {

// How an article's body is stored when its text names no `Storage:`.
struct TStorage {
    bool Scramble = true;
    bool Pack = true;
    bool Extended = true; // 32-bit fields with a tested checksum; false: 16-bit record
};

struct TTextProblem {
    int Line = 0;   // 1-based
    int Column = 0; // 1-based, in characters; 0 when the whole line is meant
    std::string Message;
};

struct TArticleText {
    core::TArticleSource Source;
    int StorageLine = 1; // line that decided the storage (1 when the defaults did)
};

// Parses one article text file. On refusal returns nullopt and appends every problem found.
std::optional<TArticleText> ParseArticleText(std::string_view utf8, const TStorage& defaults,
                                             std::vector<TTextProblem>& problems);

// The text file of an article; ParseArticleText of it gives the same source back.
std::string FormatArticleText(const core::TArticleSource& source);

// The `Storage:` value for a record's storage ("scrambled, packed, checksum").
std::string StorageText(bool scramble, bool pack, bool extended);

} // namespace qwi
