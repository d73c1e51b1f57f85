// The one way the program and qwi replace a file: a failed write leaves the old file intact.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes bytes to a file through a temporary file in the same directory, renamed over the
// target when complete. A symbolic link is followed (the file it names is replaced, the link
// stays), a replaced file keeps its permission bits, and an existing file that may not be
// written is refused. Throws std::system_error naming the file on failure.
void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
