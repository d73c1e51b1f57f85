/*
 * Turns a record number typed by the user into an int from 1 to the record count, or refuses it
 * with the valid range.
 */
#include "recordnumber.h"

#include "qwierror.h"

#include <charconv>

namespace qwi {

int ParseRecordNumber(const std::string& text, const TIndexRecords& records) {
    const size_t count = records.Image.Entries.size();
    unsigned number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be digits: "3x", "+3" and " 3" are refused, as is a number too large for
    // unsigned.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || number == 0 ||
        number > count) {
        throw TQwiError(records.Path + ": has no record '" + text + "' (" +
                        (count == 0 ? std::string("it has no records")
                                    : "its records are 1 to " + std::to_string(count)) +
                        ")");
    }
    return static_cast<int>(number);
}

} // namespace qwi
