#pragma once
// Small file helpers shared by every layer that reads or writes files: errors that carry the
// operating system's words and the file name, bounded reads of regular files only, and saves that
// never destroy the file that was there before.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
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

// Reserves room on the disk for a file that is about to grow to length bytes, without changing
// its length; returns 0 or the error. Tests pass one that stands in for a full disk.
using TReserveFn = std::function<int(int fd, off_t length)>;

// A save refused because its target is write-protected (it has no write permission bits at all,
// which root could otherwise overwrite as if they were not there).
class EWriteProtected : public EFileError {
 public:
  using EFileError::EFileError;
};

// How one save may go. A bare TWriteFn converts to options that only carry it.
struct TSaveOptions {
  TSaveOptions() = default;
  template <typename F, typename = std::enable_if_t<std::is_constructible_v<TWriteFn, F>>>
  TSaveOptions(F&& write) : Write(std::forward<F>(write)) {}  // NOLINT: implicit on purpose

  TWriteFn Write;
  TReserveFn Reserve;
  // Overwrite a file without write permission bits when the process may (root); the user said so.
  bool OverwriteWriteProtected = false;
  // Refuse named pipes, terminals and devices as targets instead of writing to them.
  bool RegularFilesOnly = false;
};

// What a file was when it was loaded or saved: enough to tell later whether someone else has
// changed it since.
struct TFileStamp {
  bool Known = false;  // false: no regular file was there to describe
  uint64_t Size = 0;
  int64_t ModifiedSeconds = 0;
  long ModifiedNanoseconds = 0;
  uint64_t Device = 0;
  uint64_t Inode = 0;
  uint64_t Hash = 0;  // of the whole content
};

uint64_t ContentHash(const uint8_t* data, size_t size);

// The stamp of the regular file fileName as it is now (Known false when there is none or it
// cannot be read).
TFileStamp StampFile(const std::string& fileName);

// Whether fileName now holds something other than what stamp describes, told by its content (size
// and hash). A file that is gone, or a stamp that describes nothing, is no change: a save then
// loses nobody's work. The same content written again by another program (a new inode or time,
// the same bytes) is no change either.
bool FileChangedSince(const std::string& fileName, const TFileStamp& stamp);

// Saves the bytes as a plain write would, but without ever leaving a half-written file:
// - the target is what the name leads to: symbolic links are followed (a dangling one as far as
//   it goes) and their final target is written, so a link stays a link; names are looked up from
//   the folder's descriptor, so a relative name works in a folder however deep;
// - an existing target the user may not write is refused (EFileError, nothing changes), and so is
//   one without any write permission bit, even for root, unless OverwriteWriteProtected is set
//   (EWriteProtected);
// - the bytes go to a temporary file in the target's folder, flushed to disk and renamed over
//   the target; the temporary first gets the old file's owner, extended attributes (ACLs among
//   them) and permissions including set-id bits; the folder is flushed after the rename;
// - the file itself is overwritten in place instead, never emptied first, when replacing it would
//   lose something: it has further hard links, belongs to another user (or group) the process
//   cannot give a new file to, has attributes that cannot be copied, sits in a sticky folder of
//   another user, or its folder allows no temporary. The new bytes go over the old ones, then
//   the file is cut to the new length and flushed; room for a longer file is reserved first, so
//   a full disk is reported with the old content intact; a write that fails part-way puts the
//   old content back when it could be read;
// - a target that is not a regular file (a terminal, a device, a named pipe that has a reader) is
//   written in place unless RegularFilesOnly; a named pipe nobody reads is refused at once
//   instead of waiting for a reader;
// - a temporary left behind by a save that was killed is removed by the next save of the same
//   target.
// On any failure the temporary is removed and EFileError is thrown. Returns the stamp of the file
// as written (Known false for pipes and devices).
TFileStamp WriteFileAtomically(const std::string& fileName, const uint8_t* data, size_t size,
                               const TSaveOptions& options = {});
inline TFileStamp WriteFileAtomically(const std::string& fileName, const std::vector<uint8_t>& data,
                                      const TSaveOptions& options = {}) {
  return WriteFileAtomically(fileName, data.data(), data.size(), options);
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
