// AtomicFile: writing a file that a user cares about (a world, a save game) so that a
// failure never costs the previous version.
//
// The bytes go to a temporary file in the same folder; every write is checked, the data
// is flushed to the disk, and only then is the temporary file renamed over the target and
// the folder synced. On any failure the temporary file is removed, the target is left as
// it was, and the reason is returned for the caller to report.
//
// A process killed in the middle of a write leaves its temporary file ("<name>.tmp-"
// and six characters) behind. Nothing ever reads those; the next write of the same file
// removes them.
//
// Depends on: POSIX file calls only.
#pragma once

#include <string>

// True when the whole content now lies in the file. On failure, false and a one-line
// reason in *reason (when given), for example "No space left on device".
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* reason = nullptr);

// Fault injection for tests: when set, called after each step of a write ("create": the
// temporary file made; "write": each write call, of at most writeChunkSize bytes; "flush":
// the data on the disk; "rename"; "sync": the folder synced) with the step's name. A test stops the process in it to see
// what a crash at that point leaves behind. nullptr (the default) calls nothing.
void setAtomicWriteStepHook(void (*hook)(const char* step));
const size_t writeChunkSize = 4096;
