// Record numbers given on the command line.
#pragma once

#include "indexreader.h"

#include <string>

namespace qwi {

// 1..count of the file's records; throws TQwiError naming the file otherwise.
int ParseRecordNumber(const std::string& text, const TIndexRecords& records);

} // namespace qwi
