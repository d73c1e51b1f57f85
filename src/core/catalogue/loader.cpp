/*
 * Finds a directory's index files, reads their record tables and files each record under its
 * department. A table may come from a direct scan, from files checked first and filed later, or
 * from memory; each way passes RecordCount and then FileTable, which descrambles it and calls
 * FileRecord in record order. Records without room are counted in Report and kept in Skipped when
 * that is set. Departments stay in filing order until SortDepartments, which has to follow the
 * last file.
 */
#include "core/catalogue/loader.h"

#include <dirent.h>
#include <sys/stat.h>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/indexfile.h"
#include "core/catalogue/ordering.h"
#include "core/catalogue/scramble.h"
#include "core/common/binaryfile.h"
#include "core/common/runerror.h"
#include "core/common/text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

namespace core {

namespace {

constexpr std::string_view DofirstPrefix = "DOFIRST";
constexpr std::string_view IndexExtension = ".QWI";

bool StartsUpper(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && SameUpper(name.substr(0, prefix.size()), prefix);
}

bool EndsUpper(std::string_view name, std::string_view suffix) {
    // The length test comes first, as the subtraction would wrap for a name shorter than the
    // suffix.
    return name.size() >= suffix.size() &&
           SameUpper(name.substr(name.size() - suffix.size()), suffix);
}

// Regular files of the directory (symbolic links followed), in the directory's own order.
// Read with readdir: the entry's type comes with its name, and only a link or an entry of
// unknown type costs a stat.
std::vector<std::string> RegularEntries(const std::string& directory) {
    const std::string path = directory.empty() ? "." : directory;
    // The pointer closes the directory on every way out, the throwing ones included.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), &::closedir);
    if (dir == nullptr) RunErrorFromErrno(errno, directory);
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared before each call because the fstatat below may have set it.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info;
            // Flags of 0 follow a link to its target; a link that leads nowhere fails the call and
            // is left out.
            regular = ::fstatat(::dirfd(dir.get()), entry->d_name, &info, 0) == 0 &&
                      S_ISREG(info.st_mode);
        }
        if (regular) names.emplace_back(name);
    }
    if (errno != 0) RunErrorFromErrno(errno, directory);
    return names;
}

// The entry equal to `wanted` ignoring case; an exact match wins, then the smallest name.
const std::string* FindEntry(const std::vector<std::string>& entries, const std::string& wanted) {
    const std::string* found = nullptr;
    for (const std::string& entry : entries) {
        if (entry == wanted) return &entry;
        // Taking the smallest name makes the choice independent of the order the directory lists
        // its entries in.
        if (SameUpper(entry, wanted) && (!found || entry < *found)) found = &entry;
    }
    return found;
}

using TRecordBuffer = std::array<uint8_t, 2 + IndexEntrySize * MaxIndexEntries>;

// A department name's hint slot comes from its length and last two bytes, case folded.
size_t HintHash(std::string_view name) {
    // "ART" gives 3, then 3 * 31 + 114 = 207, then 207 * 31 + 116 = 6533, and "art" gives the
    // same. Different names may share a value, which does no harm, since a hint is compared with
    // the name before it is used.
    size_t h = name.size();
    for (size_t i = name.size() > 2 ? name.size() - 2 : 0; i < name.size(); ++i)
        h = h * 31 + (static_cast<unsigned char>(name[i]) | 0x20u);
    return h;
}

} // namespace

// Only the first two bytes are read; size says how many the file has. Too large a count gives
// nullopt, so the caller passes over that file, while a file too short for its count stops the
// load with an error. The count is tested first, so a short file declaring 51 records is passed
// over too. The largest accepted table needs 2 + 50 * 250 = 12502 bytes, exactly a TRecordBuffer.
std::optional<size_t> RecordCount(const uint8_t* file, uint64_t size, const std::string& name) {
    if (size < 2) RunError(reReadPastEnd, name);
    const size_t count = static_cast<size_t>(file[0] | (file[1] << 8));
    if (count > static_cast<size_t>(MaxIndexEntries)) return std::nullopt;
    if (size - 2 < IndexEntrySize * count) RunError(reReadPastEnd, name);
    return count;
}

// Reads the extension as a whole number with an optional sign and a $ for hexadecimal: "7" gives
// 7, "$1F" gives 31, "-5" gives -5. Whatever is not such a number, "QWI" among them, gives 0.
int DofirstExtensionValue(const std::string& extension) {
    size_t at = 0;
    bool negative = false;
    if (at < extension.size() && (extension[at] == '+' || extension[at] == '-')) {
        negative = extension[at] == '-';
        ++at;
    }
    int base = 10;
    if (at < extension.size() && extension[at] == '$') {
        base = 16;
        ++at;
    }
    if (at == extension.size()) return 0;
    long value = 0;
    for (; at < extension.size(); ++at) {
        char c = extension[at];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && UpperChar(c) >= 'A' && UpperChar(c) <= 'F') {
            digit = UpperChar(c) - 'A' + 10;
        } else {
            return 0;
        }
        value = value * base + digit;
        // Stopping here keeps value from overflowing on a long string of digits. 32768 itself may
        // pass, because with a minus sign it is still in range; without one the last line turns it
        // into 0.
        if (value > 32768) return 0;
    }
    if (negative) value = -value;
    return value > 32767 ? 0 : static_cast<int>(value);
}

int TCatalogueLoader::FindOrCreateDepartment(std::string_view name) {
    // Compare the name as it would be stored, so a long name finds its own department again.
    const std::string_view stored = name.substr(0, MaxDepartmentName);
    // Names are unique ignoring case (a new one is only made when none matches).
    const auto same = [&](int number) {
        const std::string& known = Catalogue.Department(number).Name;
        // Names of one length mostly differ at their end (a number): look there first.
        // Records of one department mostly spell its name alike.
        return known.size() == stored.size() &&
               (stored.empty() || UpperChar(known.back()) == UpperChar(stored.back())) &&
               (known == stored || SameUpper(known, stored));
    };
    // A reference into the table, so assigning it below remembers the department for the next
    // record with this hash. A stale or shared hint costs only the search through all departments.
    int16_t& hint = NameHints[HintHash(stored) % NameHints.size()];
    const int count = Catalogue.Count();
    if (hint > 0 && hint <= count && same(hint)) return hint;
    for (int number = 1; number <= count; ++number)
        if (same(number)) {
            hint = static_cast<int16_t>(number);
            return number;
        }
    // The catalogue is full. 0 is no department's number, and FileRecord takes it as the sign to
    // skip.
    if (Catalogue.AddDepartment(stored) == nullptr) return 0;
    hint = static_cast<int16_t>(Catalogue.Count());
    return hint;
}

void TCatalogueLoader::Skip(const uint8_t* record, const std::string& name, size_t number) {
    if (Skipped == nullptr) return;
    TSkippedRecord& skipped = Skipped->emplace_back();
    // Copied into a string of its own, because RecordDepartment only views the caller's buffer,
    // which is gone once the file is done.
    skipped.Department = std::string(RecordDepartment(record).substr(0, MaxDepartmentName));
    skipped.OrderByWeight = RecordOrdersByWeight(record);
    DecodeArticle(record, skipped.Article);
    skipped.Article.Body.FileName = name;
    skipped.Article.Record = static_cast<uint8_t>(number);
}

void TCatalogueLoader::FileRecord(const uint8_t* record, const std::string& name, size_t number) {
    int department = FindOrCreateDepartment(RecordDepartment(record));
    if (department == 0) {
        // This happens only to a name not yet known, so later records of the departments already
        // there are still filed.
        ++Report.SkippedForDepartments;
        Skip(record, name, number);
        return;
    }
    TDepartment& filed = Catalogue.Department(department);
    if (filed.Count >= MaxArticles) {
        ++Report.SkippedForArticles;
        Skip(record, name, number);
        return;
    }
    // One flagged record turns it on for the whole department and no later record turns it off. A
    // record skipped above leaves it alone and carries its flag in Skipped instead.
    if (RecordOrdersByWeight(record)) filed.OrderByWeight = true;
    // Slot Count is the first free one, and indexing it makes it. The reference must not be kept
    // past this record, as the next new slot may move the articles.
    TArticle& article = filed.Articles[static_cast<size_t>(filed.Count)];
    filed.Count = static_cast<int16_t>(filed.Count + 1);
    DecodeArticle(record, article);
    article.Body.FileName = name;
    // Records are numbered from 1 to at most 50, so the number fits its byte.
    article.Record = static_cast<uint8_t>(number);
}

// Descrambles the table as one block, so the key runs on from one record into the next.
void TCatalogueLoader::FileTable(uint8_t* table, size_t count, const std::string& name) {
    Descramble(table, IndexEntrySize * count);
    for (size_t r = 0; r < count; ++r)
        FileRecord(table + IndexEntrySize * r, name, r + 1);
}

std::vector<std::string> IndexFileNames(const std::string& directory) {
    const std::vector<std::string> entries = RegularEntries(directory);
    std::vector<std::string> names;

    // -1 means no DOFIRST file with a usable number was seen; 0 stands for an extension that is
    // not a number.
    int highest = -1;
    for (const std::string& entry : entries) {
        // The length test drops a bare "DOFIRST." and makes the look at the character after the
        // prefix valid.
        if (entry.size() <= DofirstPrefix.size() + 1 || !StartsUpper(entry, DofirstPrefix) ||
            entry[DofirstPrefix.size()] != '.') {
            continue;
        }
        int value = DofirstExtensionValue(entry.substr(DofirstPrefix.size() + 1));
        if (value > highest) highest = value;
    }
    if (highest >= 0) {
        // Of DOFIRST.QWI and DOFIRST.3, with values 0 and 3, only DOFIRST.3 is read. The name is
        // rebuilt from the number, so it has to stand in the directory in plain decimal form, or
        // the load stops with an error.
        std::string wanted = highest == 0 ? "DOFIRST.QWI" : "DOFIRST." + std::to_string(highest);
        const std::string* found = FindEntry(entries, wanted);
        if (!found) RunError(reFileNotFound, PathIn(directory, wanted));
        names.push_back(*found);
    }

    // The other index files follow in the directory's order. With the DOFIRST file ahead of them,
    // its departments get the first numbers.
    for (const std::string& entry : entries) {
        if (EndsUpper(entry, IndexExtension) && !StartsUpper(entry, DofirstPrefix)) {
            names.push_back(entry);
        }
    }
    return names;
}

void TCatalogueLoader::ScanIndexFiles(const std::string& directory) {
    Catalogue.Directory = directory.empty() ? "." : directory;
    for (const std::string& name : IndexFileNames(directory)) {
        ReadIndexFile(directory, name);
    }
}

void TCatalogueLoader::ReadIndexFile(const std::string& directory, const std::string& name) {
    const std::string reportName = PathIn(directory, name);
    try {
        // The count and the largest table in one read: a start-up reads every file.
        TRecordBuffer buffer;
        // The buffer is not cleared, so only its first got bytes mean anything; RecordCount checks
        // that the table lies within them.
        size_t got;
        {
            // The inner block closes the file before its records are filed.
            TBinaryFile file(reportName, reportName);
            got = file.Read(buffer.data(), buffer.size());
        }
        const std::optional<size_t> count = RecordCount(buffer.data(), got, reportName);
        if (count) FileTable(buffer.data() + 2, *count, name);
    } catch (const std::bad_alloc&) {
        RunError(reHeapExhausted, reportName);
    }
}

// Checks every file's count and size before a single record is filed, so a short file stops the
// load while the catalogue has no departments from this directory. The files stay open in the
// returned list, which goes to FileCheckedIndexFiles.
std::vector<TCheckedIndexFile> TCatalogueLoader::CheckIndexFiles(const std::string& directory) {
    Catalogue.Directory = directory.empty() ? "." : directory;
    std::vector<TCheckedIndexFile> files;
    for (const std::string& name : IndexFileNames(directory)) {
        TCheckedIndexFile checked;
        checked.ReportName = PathIn(directory, name);
        try {
            checked.File = std::make_unique<TBinaryFile>(checked.ReportName, checked.ReportName);
            uint8_t head[2];
            const size_t got = checked.File->Read(head, sizeof head);
            // When not even the count could be read, the short length itself is passed on and
            // raises the error; otherwise the file's size shows whether the table fits, without
            // reading it.
            const std::optional<size_t> count = RecordCount(
                head, got < sizeof head ? got : checked.File->OpenedSize(), checked.ReportName);
            if (!count) continue;
            checked.Count = *count;
            checked.Name = name;
            files.push_back(std::move(checked));
        } catch (const std::bad_alloc&) {
            RunError(reHeapExhausted, checked.ReportName);
        }
    }
    return files;
}

void TCatalogueLoader::FileCheckedIndexFiles(std::vector<TCheckedIndexFile>& files) {
    for (TCheckedIndexFile& checked : files) {
        try {
            TRecordBuffer buffer;
            const size_t length = IndexEntrySize * checked.Count;
            // Reading starts after the 2-byte count, so the table begins at the buffer's start.
            // The length is tested again because the file may have changed since it was checked.
            if (checked.File->ReadAt(buffer.data(), length, 2) < length)
                RunError(reReadPastEnd, checked.ReportName);
            checked.File.reset();
            FileTable(buffer.data(), checked.Count, checked.Name);
        } catch (const std::bad_alloc&) {
            RunError(reHeapExhausted, checked.ReportName);
        }
    }
    // Each entry has given up its file by now, so the list cannot be filed a second time.
    files.clear();
}

void TCatalogueLoader::ReadIndexImage(std::span<const uint8_t> file, const std::string& name) {
    try {
        const std::optional<size_t> count = RecordCount(file.data(), file.size(), name);
        if (!count) return;
        TRecordBuffer buffer;
        // RecordCount has limited the count to 50, so the copy fits the buffer. It is needed
        // because FileTable descrambles in place and the image is const.
        std::memcpy(buffer.data(), file.data() + 2, IndexEntrySize * *count);
        FileTable(buffer.data(), *count, name);
    } catch (const std::bad_alloc&) {
        RunError(reHeapExhausted, name);
    }
}

void TCatalogueLoader::SortDepartments() {
    for (int number = 1; number <= Catalogue.Count(); ++number)
        SortDepartment(Catalogue.Department(number));
}

TCatalogue LoadCatalogue(const std::string& directory, TLoadReport& report) {
    TCatalogue catalogue;
    TCatalogueLoader loader(catalogue);
    loader.ScanIndexFiles(directory);
    loader.SortDepartments();
    // Handed over only after everything succeeded: if loading throws, the caller's report is
    // unchanged.
    report = loader.Report;
    return catalogue;
}

TCatalogue LoadCatalogue(const std::string& directory) {
    TLoadReport report;
    return LoadCatalogue(directory, report);
}

} // namespace core
