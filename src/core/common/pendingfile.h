// The temporary file a write has under way, so that a signal ending the program in the middle
// of the write can remove it. Everything a signal handler touches is in static storage.
#pragma once

namespace core {

// Records the file being written (one at a time); a name too long to keep is not recorded.
void SetPendingFile(const char* path);
// The write has ended: its file was renamed into place or removed.
void ClearPendingFile();
// Removes the pending file, if any; async-signal-safe (for the program's fatal-signal paths).
void RemovePendingFile();

// For a program without handlers of its own: a signal sent to end it (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE, SIGXFSZ and the like) removes the pending file first and then takes its
// default action. Signals that are ignored stay ignored.
void InstallPendingFileCleanup();

} // namespace core
