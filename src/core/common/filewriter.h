// The one way the program and qwi replace a file: a failed write leaves the old file intact.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace core {

// Targets the writer refuses before it writes anything; their messages read "it is ...".
enum class TWriteRefusal {
    ReadOnly = 1,   // "it is read-only": the file's mode has no write bit
    NotRegularFile, // "it is not a regular file": a directory, device, FIFO or socket
    SymbolicLink,   // "it is a symbolic link": only with TLinks::Refuse
};
const std::error_category& WriteRefusalCategory();

// What a name that is a symbolic link gets: Follow replaces the file it names (the link
// stays); Refuse writes nothing, for a file in a directory that is not the user's own.
enum class TLinks { Follow, Refuse };

// Writes bytes to a file through a short-named temporary file in the same directory, renamed
// over the target when complete. A symbolic link is followed or refused as `links` says. An
// existing target that is not a regular file, or whose mode has no write
// bit, is refused (also for the superuser), as is one this user may not write; a replaced file
// keeps its permission bits, and its owner and group where the superuser writes it. While the
// write runs its temporary file is the pending file (common/pendingfile.h). Throws
// std::system_error naming the file on failure; a refusal has a TWriteRefusal code.
void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         TLinks links = TLinks::Follow);

} // namespace core
