#include "document/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

std::string Join(const std::string& folder, const std::string& name) {
  return folder.back() == '/' ? folder + name : folder + "/" + name;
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

// The file a save of fileName has to replace: symbolic links followed to their end (for a
// dangling link, the path it names), spelt canonically as far as it exists. Renaming over the
// link itself would turn it into a file of its own and leave its target unchanged.
std::string ResolveSaveTarget(const std::string& fileName) {
  std::string path = fileName;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    if (hops == 40) Fail("Cannot create file", fileName, ELOOP);
    std::vector<char> text(size_t(std::max<off_t>(st.st_size, 255)) + 1);
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0 || size_t(n) >= text.size()) break;
    const std::string link(text.data(), size_t(n));
    path = link.front() == '/' ? link : Join(FolderOf(path), link);
  }
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    path = real;
    std::free(real);
  } else if (char* folder = ::realpath(FolderOf(path).c_str(), nullptr)) {
    path = Join(folder, BaseOf(path));
    std::free(folder);
  }
  return path;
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
void RemoveStaleTemporaries(const std::string& folder, const std::string& tag) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != kTemporaryNameLength || name.compare(0, tag.size(), tag) != 0) continue;
    const std::string path = Join(folder, name);
    // Any open will do for a lock; a temporary has its target's mode, which may be write-only.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int raw = ::open(path.c_str(), O_RDONLY | flags);
    if (raw < 0 && errno == EACCES) raw = ::open(path.c_str(), O_WRONLY | flags);
    TFd fd(raw);
    struct stat opened {};
    struct stat listed {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    // Unlink only the file that was locked, not one that took its name meanwhile.
    if (::lstat(path.c_str(), &listed) == 0 && SameFile(opened, listed)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

// Creates and locks a temporary in folder; returns its descriptor, or -1 with errno set.
int CreateTemporary(const std::string& folder, const std::string& tag, std::string& name) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string templ = Join(folder, tag + "XXXXXX");
    const int fd = ::mkostemp(templ.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // Another save's clean-up may have locked the new file before this one could; it then
    // unlinks it, so the lock is taken and the name checked again.
    struct stat opened {};
    struct stat listed {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 &&
        ::lstat(templ.c_str(), &listed) == 0 && SameFile(opened, listed)) {
      name = templ;
      return fd;
    }
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

// Opens and writes fileName itself, as a plain save would: for what cannot be renamed over (a
// pipe, a terminal, a device) and for files in folders where no temporary can be made.
void WriteInPlace(const std::string& fileName, const uint8_t* data, size_t size,
                  const TWriteFn& write, int temporaryError) {
  TFd fd(::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.Get() < 0) {
    const int error = errno;
    if (temporaryError == 0) Fail("Cannot create file", fileName, error);
    throw EFileError("Cannot create file " + Quoted(fileName) +
                     ": no temporary file could be made beside it (" + OsWords(temporaryError) +
                     ") and writing it in place failed (" + OsWords(error) + ")");
  }
  if (const int error = WriteAll(fd.Get(), data, size, write))
    Fail("Cannot write file", fileName, error);
  struct stat st {};
  // Pipes and terminals cannot be flushed to a disk; regular files are.
  if (::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd.Get()) != 0)
    Fail("Cannot write file", fileName, errno);
  if (fd.Close() != 0) Fail("Cannot write file", fileName, errno);
}

// The rename is only on disk once its folder is. A folder we may write but not read cannot be
// opened to be flushed; some file systems cannot flush folders at all.
void SyncFolder(const std::string& folder, const std::string& fileName) {
  TFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) return;
  if (::fsync(fd.Get()) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS)
    Fail("Cannot write file", fileName, errno);
}

}  // namespace

void WriteFileAtomically(const std::string& fileName, const uint8_t* data, size_t size,
                         const TWriteFn& write) {
  struct stat old {};
  const bool exists = ::stat(fileName.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) Fail("Cannot create file", fileName, EISDIR);
  // A rename would put a file in the place of a pipe or device instead of writing to it.
  if (exists && !S_ISREG(old.st_mode)) return WriteInPlace(fileName, data, size, write, 0);
  // The rename asks only the folder's permission; the file's own is asked here, as an open for
  // writing would ask it.
  if (exists && ::faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) != 0)
    Fail("Cannot create file", fileName, errno);

  const std::string target = ResolveSaveTarget(fileName);
  const std::string folder = FolderOf(target);
  const std::string tag = TemporaryTag(BaseOf(target));
  RemoveStaleTemporaries(folder, tag);

  std::string tempName;
  TFd file(CreateTemporary(folder, tag, tempName));
  if (file.Get() < 0) {
    const int error = errno;
    // A folder the user may not write (or a read-only mount, which the in-place open then
    // reports as well): write the file itself as a plain save would. Other errors, a full disk
    // above all, must not cost the old file.
    if (error == EACCES || error == EPERM || error == EROFS)
      return WriteInPlace(fileName, data, size, write, error);
    Fail("Cannot create file", fileName, error);
  }
  const int fd = file.Get();

  auto fail = [&](const char* what, int error) {
    file.Close();
    ::unlink(tempName.c_str());
    Fail(what, fileName, error);
  };

  if (exists) {
    // The replacement keeps the old file's owner where the process may give it away (root
    // saving another user's file), then its permissions (fchown may clear set-id bits).
    struct stat made {};
    if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
      fail("Cannot write file", errno);
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    // A new file gets the usual 0666 & ~umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }

  if (const int error = WriteAll(fd, data, size, write)) fail("Cannot write file", error);
  if (::fsync(fd) != 0) fail("Cannot write file", errno);
  // The temporary stays open, and so locked, until it has its final name.
  if (::rename(tempName.c_str(), target.c_str()) != 0) fail("Cannot create file", errno);
  // Every byte was flushed above, so closing cannot lose any.
  file.Close();
  SyncFolder(folder, fileName);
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
