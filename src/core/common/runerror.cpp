/*
 * Builds the exceptions that stop the program and the wording shown for them. RunErrorFromErrno
 * translates an errno value into a DOS-style code and keeps the original in OsError, while
 * RunError takes its code as given. The text functions look the code up in RunErrorTexts, and
 * RunErrorReason consults OsError first, because the translation folds several OS errors into one
 * code.
 */
#include "core/common/runerror.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "core/common/visiblename.h"

namespace core {

namespace {

std::string WhatText(int code, const std::string& fileName) {
    std::string what = "run-time error " + std::to_string(code);
    if (!fileName.empty()) what += " (" + VisibleName(fileName) + ")";
    return what;
}

// OS error numbers that have a DOS-style code of their own. EIO would otherwise read as
// code 5 "Access denied", so it gets the hardware-failure code instead.
int DosCodeFor(int err) {
    switch (err) {
    case ENOENT:
        return reFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return rePathNotFound;
    case EMFILE:
    case ENFILE:
        return reTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
        return reAccessDenied;
    case ENOSPC:
        return reDiskWrite;
    case EROFS:
        return reWriteProtected;
    case EIO:
        return reHardwareFailure;
    case ENOMEM:
        return reHeapExhausted;
    default:
        // EINVAL, 22 on Linux, stays 22, which RunErrorTexts does not list, so RunErrorMeaning
        // falls through to strerror for its wording.
        return err;
    }
}

} // namespace

// The base class is initialized first, so WhatText reads fileName before the move empties it.
TRunError::TRunError(int code, std::string fileName)
    : std::runtime_error(WhatText(code, fileName)), Code(code), FileName(std::move(fileName)) {}

void RunErrorFromErrno(int err, const std::string& fileName) {
    TRunError error(DosCodeFor(err), fileName);
    // Without this, EISDIR could not be told from EACCES later, as both become code 5.
    error.OsError = err;
    throw error;
}

void RunError(int code, const std::string& fileName) {
    throw TRunError(code, fileName);
}

std::string RunErrorMeaning(int code) {
    for (const TRunErrorText& text : RunErrorTexts)
        if (text.Code == code) return text.Meaning;
    return std::strerror(code);
}

std::string RunErrorReason(const TRunError& error) {
    if (error.OsError == EISDIR) return "it is a directory";
    return RunErrorMeaning(error.Code);
}

std::string CannotOpenText(const std::string& name, const TRunError& error) {
    return "Cannot open " + name + ": " + RunErrorReason(error) + ".";
}

std::string RunErrorLine(const TRunError& error) {
    std::string line =
        "Runtime error " + std::to_string(error.Code) + ": " + RunErrorMeaning(error.Code);
    if (!error.FileName.empty()) line += " (" + VisibleName(error.FileName) + ")";
    return line;
}

} // namespace core
