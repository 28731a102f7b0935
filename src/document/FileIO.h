#pragma once
// Small file helpers shared by every layer that reads or writes files: errors that carry the
// operating system's words and the file name, bounded reads of regular files only, and saves that
// never destroy the file that was there before.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A file that cannot be created, opened, read or written; the message names the file and says
// what the operating system said.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes up to n bytes to an open file descriptor, returning the count written or -1 with errno
// set, as POSIX write() does. Tests pass one that fails part-way.
using TWriteFn = std::function<long(int fd, const uint8_t* data, size_t n)>;

// Saves the bytes as a plain write would, but without ever leaving a half-written file:
// - the target is what the name leads to: symbolic links are followed (a dangling one as far as
//   it goes) and their final target is replaced, so a link stays a link;
// - an existing target the user may not write is refused (EFileError, nothing changes);
// - the bytes go to a temporary file in the target's folder, flushed to disk and renamed over
//   the target, which keeps its permissions (and its owner, where the process may set it); the
//   folder is flushed after the rename;
// - a target that is not a regular file (a named pipe, a terminal, a device) is written in place,
//   as is a file in a folder where no temporary can be made;
// - a temporary left behind by a save that was killed is removed by the next save of the same
//   target.
// On any failure the temporary is removed and EFileError is thrown; the old file is left as it
// was unless it had to be written in place.
void WriteFileAtomically(const std::string& fileName, const uint8_t* data, size_t size,
                         const TWriteFn& write = {});
inline void WriteFileAtomically(const std::string& fileName, const std::vector<uint8_t>& data,
                                const TWriteFn& write = {}) {
  WriteFileAtomically(fileName, data.data(), data.size(), write);
}

// Throws EFileError naming the file when it exists and is not a regular file (a named pipe, a
// device, a socket, a folder): reading such a thing may block forever or never end. A missing
// file passes; whoever opens it reports that.
void CheckRegularInputFile(const std::string& fileName);

// Opens a regular file for reading and returns its descriptor (the caller closes it). Anything
// else is refused before it could block the open, with an EFileError naming the file.
int OpenInputFile(const std::string& fileName);

// The extension of the file name's last component, with its dot, in lower case ("" for none):
// formats are told apart by name the same way everywhere.
std::string LowerExtension(const std::string& fileName);

// Reads at most maxBytes from the start of a regular file (fewer when the file is shorter).
std::vector<uint8_t> ReadFileBytes(const std::string& fileName, size_t maxBytes);
