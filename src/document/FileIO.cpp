#include "document/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Quoted(const std::string& fileName) {
  return "\"" + fileName + "\"";
}

std::string OsWords(int error) {
  return std::strerror(error);
}

[[noreturn]] void Fail(const char* what, const std::string& fileName, int error) {
  throw EFileError(std::string(what) + " " + Quoted(fileName) + ": " + OsWords(error));
}

class TFd {
 public:
  explicit TFd(int fd = -1) : Fd(fd) {}
  ~TFd() { Close(); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return Fd; }
  int Release() {
    const int fd = Fd;
    Fd = -1;
    return fd;
  }
  void Reset(int fd) {
    Close();
    Fd = fd;
  }
  int Close() {
    if (Fd < 0) return 0;
    const int result = ::close(Fd);
    Fd = -1;
    return result;
  }

 private:
  int Fd;
};

std::string FolderOf(const std::string& fileName) {
  const auto slash = fileName.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return fileName.substr(0, slash);
}

std::string BaseOf(const std::string& fileName) {
  return fileName.substr(fileName.find_last_of('/') + 1);
}

// What a file that is not a regular one is, for messages.
std::string KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

void RefuseUnlessRegular(const std::string& fileName, mode_t mode) {
  if (S_ISREG(mode)) return;
  if (S_ISDIR(mode)) Fail("Cannot open file", fileName, EISDIR);
  throw EFileError("Cannot open file " + Quoted(fileName) + ": it is " + KindOf(mode) +
                   ", not a regular file");
}

// Writes every byte, retrying after interruptions; returns 0 or the error.
int WriteAll(int fd, const uint8_t* data, size_t size, const TWriteFn& write) {
  size_t done = 0;
  while (done < size) {
    const long n =
        write ? write(fd, data + done, size - done) : ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Where a save goes: its folder, held open so names are looked up from it (a relative name stays
// relative however deep the working folder is), and the name in that folder.
struct TTarget {
  TFd Folder;
  std::string Name;
};

int OpenFolder(int at, const std::string& folder) {
  return ::openat(at, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Follows symbolic links to their end (for a dangling link, the name it gives). Writing to the
// link itself would turn it into a file of its own and leave its target unchanged.
void ResolveSaveTarget(const std::string& fileName, TTarget& target) {
  target.Folder.Reset(OpenFolder(AT_FDCWD, FolderOf(fileName)));
  if (target.Folder.Get() < 0) Fail("Cannot create file", fileName, errno);
  target.Name = BaseOf(fileName);
  if (target.Name.empty()) Fail("Cannot create file", fileName, EISDIR);
  for (int hops = 0;; ++hops) {
    struct stat st {};
    const int at = target.Folder.Get();
    if (::fstatat(at, target.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
      return;
    if (hops == 40) Fail("Cannot create file", fileName, ELOOP);
    std::vector<char> text(size_t(std::max<off_t>(st.st_size, 255)) + 1);
    const ssize_t n = ::readlinkat(at, target.Name.c_str(), text.data(), text.size());
    if (n <= 0 || size_t(n) >= text.size()) return;
    const std::string link(text.data(), size_t(n));
    const int next = OpenFolder(link.front() == '/' ? AT_FDCWD : at, FolderOf(link));
    if (next < 0) Fail("Cannot create file", fileName, errno);
    target.Folder.Reset(next);
    target.Name = BaseOf(link);
    if (target.Name.empty()) Fail("Cannot create file", fileName, EISDIR);
  }
}

// Temporaries are named ".gx" + a tag of the target's name + "." + six random characters: short
// whatever the target's length, and recognisable by the next save of the same target.
constexpr size_t kTemporaryNameLength = 3 + 8 + 1 + 6;

std::string TemporaryTag(const std::string& targetBase) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : targetBase) hash = (hash ^ c) * 16777619u;
  char tag[9];
  std::snprintf(tag, sizeof tag, "%08x", unsigned(hash));
  return std::string(".gx") + tag + ".";
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A save holds an exclusive flock on its temporary from creation to rename, and the lock goes
// when its process does. So a temporary with our tag that can be locked belongs to a save that
// died, however recent, and one that cannot is in use, however old: no clock is trusted.
void RemoveStaleTemporaries(int folder, const std::string& tag) {
  const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* dir = ::fdopendir(listed);
  if (!dir) {
    ::close(listed);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != kTemporaryNameLength || name.compare(0, tag.size(), tag) != 0) continue;
    // Any open will do for a lock; a temporary has its target's mode, which may be write-only.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int raw = ::openat(folder, name.c_str(), O_RDONLY | flags);
    if (raw < 0 && errno == EACCES) raw = ::openat(folder, name.c_str(), O_WRONLY | flags);
    TFd fd(raw);
    struct stat opened {};
    struct stat now {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    // Unlink only the file that was locked, not one that took its name meanwhile.
    if (::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, now))
      ::unlinkat(folder, name.c_str(), 0);
  }
  ::closedir(dir);
}

std::string RandomSuffix() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  uint8_t bytes[6];
  if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes))
    for (uint8_t& b : bytes) b = uint8_t(std::rand());
  std::string suffix;
  for (uint8_t b : bytes) suffix += kLetters[b % (sizeof kLetters - 1)];
  return suffix;
}

// Creates and locks a temporary in folder; returns its descriptor, or -1 with errno set.
int CreateTemporary(int folder, const std::string& tag, std::string& name) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    const std::string candidate = tag + RandomSuffix();
    const int fd = ::openat(folder, candidate.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    // Another save's clean-up may have locked the new file before this one could; it then
    // unlinks it, so the lock is taken and the name checked again.
    struct stat opened {};
    struct stat listed {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 &&
        ::fstatat(folder, candidate.c_str(), &listed, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(opened, listed)) {
      name = candidate;
      return fd;
    }
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

TFileStamp StampOf(int fd, const uint8_t* data, size_t size) {
  struct stat st {};
  TFileStamp stamp;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
  stamp.Known = true;
  stamp.Size = uint64_t(st.st_size);
  stamp.ModifiedSeconds = st.st_mtim.tv_sec;
  stamp.ModifiedNanoseconds = st.st_mtim.tv_nsec;
  stamp.Device = st.st_dev;
  stamp.Inode = st.st_ino;
  stamp.Hash = ContentHash(data, size);
  return stamp;
}

// Writes to a named pipe, a terminal or a device, which cannot be renamed over. The open does
// not wait: a pipe without a reader would hold the program until one came.
TFileStamp WriteToSpecialFile(int folder, const std::string& name, const std::string& fileName,
                              mode_t mode, const uint8_t* data, size_t size,
                              const TWriteFn& write) {
  TFd fd(::openat(folder, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.Get() < 0 && errno == ENXIO && S_ISFIFO(mode))
    throw EFileError("Cannot write file " + Quoted(fileName) +
                     ": it is a named pipe and nothing is reading from it");
  if (fd.Get() < 0) Fail("Cannot open file", fileName, errno);
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    Fail("Cannot write file", fileName, errno);
  if (const int error = WriteAll(fd.Get(), data, size, write))
    Fail("Cannot write file", fileName, error);
  if (fd.Close() != 0) Fail("Cannot write file", fileName, errno);
  return {};
}

// A rename would put a file in the place of a pipe or device instead of writing to it.
TFileStamp WriteToSpecialTarget(int folder, const std::string& name, const std::string& fileName,
                                mode_t mode, const uint8_t* data, size_t size,
                                const TSaveOptions& options) {
  if (options.RegularFilesOnly)
    throw EFileError("Cannot save to " + Quoted(fileName) + ": it is " + KindOf(mode) +
                     ", not a regular file");
  return WriteToSpecialFile(folder, name, fileName, mode, data, size, options.Write);
}

// The old content of a file about to be overwritten in place, to put back should the write fail
// part-way; empty when it cannot be read or is too big to hold.
bool ReadOldContent(int fd, off_t length, std::vector<uint8_t>& old) {
  constexpr off_t kMaxKept = off_t(64) << 20;
  if (length > kMaxKept) return false;
  old.resize(size_t(length));
  size_t done = 0;
  while (done < old.size()) {
    const ssize_t n = ::pread(fd, old.data() + done, old.size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

int ReserveRoom(int fd, off_t length) {
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) == 0 ? 0 : errno;
}

void PutBack(int fd, const std::vector<uint8_t>& old) {
  size_t done = 0;
  while (done < old.size()) {
    const ssize_t n = ::pwrite(fd, old.data() + done, old.size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
  if (::ftruncate(fd, off_t(old.size())) == 0) ::fsync(fd);
}

// Overwrites a regular file where it is, as a plain save would but never emptying it first: for
// files that replacing would cost their links, owner or attributes, and for folders where no
// temporary can be made (temporaryError says why; 0 when one was not tried).
TFileStamp WriteInPlace(int folder, const std::string& name, const std::string& fileName,
                        const uint8_t* data, size_t size, const TSaveOptions& options,
                        int temporaryError) {
  const int flags = O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
  int raw = ::openat(folder, name.c_str(), O_RDWR | flags, 0666);
  if (raw < 0 && errno == EACCES) raw = ::openat(folder, name.c_str(), O_WRONLY | flags, 0666);
  TFd fd(raw);
  if (fd.Get() < 0) {
    const int error = errno;
    if (temporaryError == 0) Fail("Cannot create file", fileName, error);
    throw EFileError("Cannot create file " + Quoted(fileName) +
                     ": no temporary file could be made beside it (" + OsWords(temporaryError) +
                     ") and writing it in place failed (" + OsWords(error) + ")");
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) Fail("Cannot write file", fileName, errno);
  RefuseUnlessRegular(fileName, st.st_mode);  // a pipe put in its place meanwhile
  std::vector<uint8_t> old;
  const bool canPutBack = ReadOldContent(fd.Get(), st.st_size, old);
  if (off_t(size) > st.st_size) {
    // Room for the longer file first, keeping the length: a full disk then fails here, before a
    // single old byte is overwritten. File systems that cannot reserve fail at the write.
    const int error = options.Reserve ? options.Reserve(fd.Get(), off_t(size))
                                      : ReserveRoom(fd.Get(), off_t(size));
    if (error != 0 && error != EOPNOTSUPP && error != ENOSYS)
      Fail("Cannot write file", fileName, error);
  }
  auto fail = [&](int error) {
    if (canPutBack) PutBack(fd.Get(), old);
    Fail("Cannot write file", fileName, error);
  };
  if (const int error = WriteAll(fd.Get(), data, size, options.Write)) fail(error);
  if (::ftruncate(fd.Get(), off_t(size)) != 0) fail(errno);
  if (::fsync(fd.Get()) != 0) fail(errno);
  const TFileStamp stamp = StampOf(fd.Get(), data, size);
  if (fd.Close() != 0) Fail("Cannot write file", fileName, errno);
  return stamp;
}

// Replacing the file would lose what a new file cannot be given: its other names, or, in a
// sticky folder of someone else, the right to rename over another user's file at all.
bool MustWriteInPlace(const struct stat& old, int folder) {
  if (old.st_nlink > 1) return true;
  const uid_t me = ::geteuid();
  if (me != 0 && old.st_uid != me) return true;
  struct stat dir {};
  return ::fstat(folder, &dir) == 0 && (dir.st_mode & S_ISVTX) && dir.st_uid != me &&
         old.st_uid != me;
}

// Copies every extended attribute (ACLs are the system.posix_acl_* ones) of the file behind the
// descriptor from (which may be an O_PATH one, so it is read through /proc) onto to. False when
// any could not be read or set: the replacement would then lose it.
bool CopyAttributes(int from, int to) {
  const std::string path = "/proc/self/fd/" + std::to_string(from);
  ssize_t n = ::listxattr(path.c_str(), nullptr, 0);
  if (n < 0) return errno == ENOTSUP;  // a file system without attributes: nothing to lose
  std::vector<char> names(size_t(n) + 1);
  n = ::listxattr(path.c_str(), names.data(), names.size());
  if (n < 0) return false;
  for (size_t at = 0; at < size_t(n); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    const ssize_t length = ::getxattr(path.c_str(), name, nullptr, 0);
    if (length < 0) return false;
    std::vector<char> value(size_t(length) + 1);
    const ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (got < 0 || ::fsetxattr(to, name, value.data(), size_t(got), 0) != 0) return false;
  }
  return true;
}

// Gives the temporary what belongs to the old file: owner (where the process may give it away,
// as root may), attributes and ACLs, then the permissions, last because a change of owner clears
// set-id bits. False when anything could not be given.
bool CopyMetadata(int folder, const std::string& name, const struct stat& old, int to) {
  TFd from(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat made {};
  if (from.Get() < 0 || ::fstat(to, &made) != 0) return false;
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
      ::fchown(to, old.st_uid, old.st_gid) != 0)
    return false;
  if (!CopyAttributes(from.Get(), to)) return false;
  if (::fchmod(to, old.st_mode & 07777) != 0 || ::fstat(to, &made) != 0) return false;
  // fchmod drops a set-group-id bit it may not set instead of failing.
  return (made.st_mode & 07777) == (old.st_mode & 07777);
}

// The rename is only on disk once its folder is. A folder we may write but not read cannot be
// opened to be flushed; some file systems cannot flush folders at all.
void SyncFolder(int folder, const std::string& fileName) {
  TFd fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) return;
  if (::fsync(fd.Get()) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS)
    Fail("Cannot write file", fileName, errno);
}

}  // namespace

uint64_t ContentHash(const uint8_t* data, size_t size) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
  return hash;
}

TFileStamp StampFile(const std::string& fileName) {
  try {
    TFd fd(OpenInputFile(fileName));
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (ssize_t n; (n = ::read(fd.Get(), chunk, sizeof chunk)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return {};
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return StampOf(fd.Get(), bytes.data(), bytes.size());
  } catch (const EFileError&) {
    return {};
  }
}

bool FileChangedSince(const std::string& fileName, const TFileStamp& stamp) {
  if (!stamp.Known) return false;
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) return false;
  // The content decides, even when size, time and inode are as they were: a file system's clock
  // can be too coarse to tell two writes within one tick apart.
  const TFileStamp now = StampFile(fileName);
  return !now.Known || now.Size != stamp.Size || now.Hash != stamp.Hash;
}

TFileStamp WriteFileAtomically(const std::string& fileName, const uint8_t* data, size_t size,
                               const TSaveOptions& options) {
  // A pipe or device is looked at through the name first: /dev/stdout and the links in /proc lead
  // to targets ("pipe:[1234]") that no folder lists, which only the kernel's own lookup finds.
  struct stat first {};
  if (::stat(fileName.c_str(), &first) == 0 && !S_ISREG(first.st_mode) && !S_ISDIR(first.st_mode))
    return WriteToSpecialTarget(AT_FDCWD, fileName, fileName, first.st_mode, data, size, options);
  TTarget target;
  ResolveSaveTarget(fileName, target);
  const int folder = target.Folder.Get();
  const char* name = target.Name.c_str();
  struct stat old {};
  const bool exists = ::fstatat(folder, name, &old, 0) == 0;
  if (exists && S_ISDIR(old.st_mode)) Fail("Cannot create file", fileName, EISDIR);
  if (exists && !S_ISREG(old.st_mode))
    return WriteToSpecialTarget(folder, target.Name, fileName, old.st_mode, data, size, options);
  if (exists) {
    // The rename asks only the folder's permission; the file's own is asked here, as an open for
    // writing would ask it. Root passes that test for any file, so the permission bits are read
    // too: a file nobody may write was protected on purpose.
    if (::faccessat(folder, name, W_OK, AT_EACCESS) != 0)
      Fail("Cannot create file", fileName, errno);
    if ((old.st_mode & 0222) == 0 && !options.OverwriteWriteProtected)
      throw EWriteProtected("Cannot save " + Quoted(fileName) +
                            ": it is write-protected (nobody has permission to write it)");
    if (MustWriteInPlace(old, folder))
      return WriteInPlace(folder, target.Name, fileName, data, size, options, 0);
  }

  const std::string tag = TemporaryTag(target.Name);
  RemoveStaleTemporaries(folder, tag);

  std::string tempName;
  TFd file(CreateTemporary(folder, tag, tempName));
  if (file.Get() < 0) {
    const int error = errno;
    // A folder the user may not write (or a read-only mount, which the in-place open then
    // reports as well): write the file itself. Other errors, a full disk above all, must not
    // cost the old file.
    if (error == EACCES || error == EPERM || error == EROFS)
      return WriteInPlace(folder, target.Name, fileName, data, size, options, error);
    Fail("Cannot create file", fileName, error);
  }
  const int fd = file.Get();

  auto fail = [&](const char* what, int error) {
    file.Close();
    ::unlinkat(folder, tempName.c_str(), 0);
    Fail(what, fileName, error);
  };

  if (exists) {
    if (!CopyMetadata(folder, target.Name, old, fd)) {
      file.Close();
      ::unlinkat(folder, tempName.c_str(), 0);
      return WriteInPlace(folder, target.Name, fileName, data, size, options, 0);
    }
  } else {
    // A new file gets the usual 0666 & ~umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }

  if (const int error = WriteAll(fd, data, size, options.Write)) fail("Cannot write file", error);
  if (::fsync(fd) != 0) fail("Cannot write file", errno);
  const TFileStamp stamp = StampOf(fd, data, size);
  // The temporary stays open, and so locked, until it has its final name.
  if (::renameat(folder, tempName.c_str(), folder, name) != 0) fail("Cannot create file", errno);
  // Every byte was flushed above, so closing cannot lose any.
  file.Close();
  SyncFolder(folder, fileName);
  return stamp;
}

void CheckRegularInputFile(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) == 0) RefuseUnlessRegular(fileName, st.st_mode);
}

int OpenInputFile(const std::string& fileName) {
  // Looked at before the open, so a device is never opened at all; and opened without blocking,
  // so a pipe put in the file's place meanwhile is still only looked at.
  CheckRegularInputFile(fileName);
  TFd fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) Fail("Cannot open file", fileName, errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) Fail("Cannot read file", fileName, errno);
  RefuseUnlessRegular(fileName, st.st_mode);
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    Fail("Cannot read file", fileName, errno);
  return fd.Release();
}

std::string LowerExtension(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = fileName.substr(dot);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

std::vector<uint8_t> ReadFileBytes(const std::string& fileName, size_t maxBytes) {
  TFd file(OpenInputFile(fileName));
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  while (bytes.size() < maxBytes) {
    const size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
    const ssize_t n = ::read(file.Get(), chunk, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read file", fileName, errno);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}
