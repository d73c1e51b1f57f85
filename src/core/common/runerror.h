// The run-time error report: the one way the loading phase (and untested I/O) stops the program.
#pragma once

#include <stdexcept>
#include <string>

namespace core {

// Thrown where the program must stop with a run-time error; caught at the program's edge.
class TRunError : public std::runtime_error {
  public:
    TRunError(int code, std::string fileName);
    int Code;             // exit status and reported error number
    std::string FileName; // the file the failure concerns ("" when none)
    int OsError = 0;      // the OS error number (errno) behind it, 0 when none
};

// Throws TRunError for an OS error number (errno), mapped to the DOS-style codes
// 2 file not found, 3 path not found, 5 access denied; others keep their own number.
[[noreturn]] void RunErrorFromErrno(int err, const std::string& fileName);
[[noreturn]] void RunError(int code, const std::string& fileName);

// The meaning of a run-time error code ("File not found", "Read past end of file", ...).
std::string RunErrorMeaning(int code);

// What went wrong, for a message naming the file: the code's meaning, except where the code
// alone would mislead ("it is a directory", not "Access denied").
std::string RunErrorReason(const TRunError& error);

// "Runtime error N: <meaning> (<file name>)" - the one line written to stderr; the name as
// VisibleName shows it.
std::string RunErrorLine(const TRunError& error);

} // namespace core
