// Test articles made through the core writer, and raw record tables for the malformed files
// the writer refuses to make.
#pragma once

#include "core/catalogue/indexfile.h"
#include "core/catalogue/indexwriter.h"
#include "core/catalogue/scramble.h"

#include <string>
#include <vector>

// The one article factory: every field set, the body stored scrambled and packed in an
// extended record unless the test changes that.
inline core::TArticleSource Article(const std::string& title,
                                    const std::string& department = "News",
                                    const std::string& author = "A. Writer",
                                    const std::string& body = "Text\r\n", uint16_t key = 0) {
    core::TArticleSource source;
    source.Title = title;
    source.Department = department;
    source.Author = author;
    source.Date = "05/94";
    source.Keywords = "test";
    source.OrderKey = key;
    source.Body = body;
    return source;
}

// A body of CR LF lines.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string body;
    for (const std::string& line : lines)
        body += line + "\r\n";
    return body;
}

// Count and scrambled table only; the records say whatever the test put in them.
inline std::vector<uint8_t> RawIndexFile(const std::vector<core::TIndexEntry>& entries,
                                         uint16_t count) {
    std::vector<uint8_t> file(2 + core::IndexEntrySize * entries.size());
    file[0] = static_cast<uint8_t>(count);
    file[1] = static_cast<uint8_t>(count >> 8);
    for (size_t r = 0; r < entries.size(); ++r) {
        core::EncodeIndexEntry(entries[r], file.data() + 2 + core::IndexEntrySize * r);
    }
    core::Descramble(file.data() + 2, core::IndexEntrySize * entries.size());
    return file;
}

inline std::vector<uint8_t> RawIndexFile(const std::vector<core::TIndexEntry>& entries) {
    return RawIndexFile(entries, static_cast<uint16_t>(entries.size()));
}

inline core::TIndexEntry MakeEntry(const std::string& title, const std::string& department) {
    core::TIndexEntry entry;
    entry.Title = title;
    entry.Department = department;
    return entry;
}
