// The run-time error report: the one way the loading phase (and untested I/O) stops the program.
#pragma once

#include <stdexcept>
#include <string>

namespace core {

// The run-time error codes: the exit status and the number the report gives. An OS error
// without a code of its own keeps its errno value.
enum TRunErrorCode : int {
    reFileNotFound = 2,
    rePathNotFound = 3,
    reTooManyOpenFiles = 4,
    reAccessDenied = 5,
    reReadPastEnd = 100,
    reDiskWrite = 101,
    reWriteProtected = 150,
    reHardwareFailure = 162,
    reHeapExhausted = 203,
};

// What each code means, as the report says it.
struct TRunErrorText {
    TRunErrorCode Code;
    const char* Meaning;
};
inline constexpr TRunErrorText RunErrorTexts[] = {
    {reFileNotFound, "File not found"},
    {rePathNotFound, "Path not found"},
    {reTooManyOpenFiles, "Too many open files"},
    {reAccessDenied, "Access denied"},
    {reReadPastEnd, "Read past end of file"},
    {reDiskWrite, "Disk write error"},
    {reWriteProtected, "Disk is write-protected"},
    {reHardwareFailure, "Hardware failure"},
    {reHeapExhausted, "Heap exhausted"},
};

// Thrown where the program must stop with a run-time error; caught at the program's edge.
class TRunError : public std::runtime_error {
  public:
    TRunError(int code, std::string fileName);
    int Code;             // exit status and reported error number
    std::string FileName; // the file the failure concerns ("" when none)
    int OsError = 0;      // the OS error number (errno) behind it, 0 when none
};

// Throws TRunError for an OS error number (errno), mapped to the DOS-style code it has
// (ENOENT file not found, EACCES access denied, ...); others keep their own number.
[[noreturn]] void RunErrorFromErrno(int err, const std::string& fileName);
[[noreturn]] void RunError(int code, const std::string& fileName);

// The meaning of a run-time error code ("File not found", "Read past end of file", ...).
std::string RunErrorMeaning(int code);

// What went wrong, for a message naming the file: the code's meaning, except where the code
// alone would mislead ("it is a directory", not "Access denied").
std::string RunErrorReason(const TRunError& error);

// "Cannot open NAME: <the reason>.", what a body whose data file does not open is told as.
std::string CannotOpenText(const std::string& name, const TRunError& error);

// "Runtime error N: <meaning> (<file name>)" - the one line written to stderr; the name as
// VisibleName shows it.
std::string RunErrorLine(const TRunError& error);

} // namespace core
