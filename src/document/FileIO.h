#pragma once
// Small file helpers shared by every layer that reads or writes files: errors that carry the
// operating system's words and the file name, bounded reads, and saves that never destroy the
// file that was there before.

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

// Writes the bytes to a temporary file in the target's folder, flushes it to disk and renames it
// over the target. On any failure the temporary is removed, the old file is left as it was and
// EFileError is thrown.
void WriteFileAtomically(const std::string& fileName, const uint8_t* data, size_t size,
                         const TWriteFn& write = {});
inline void WriteFileAtomically(const std::string& fileName, const std::vector<uint8_t>& data,
                                const TWriteFn& write = {}) {
  WriteFileAtomically(fileName, data.data(), data.size(), write);
}

// Reads at most maxBytes from the start of the file (fewer when the file is shorter).
std::vector<uint8_t> ReadFileBytes(const std::string& fileName, size_t maxBytes);
