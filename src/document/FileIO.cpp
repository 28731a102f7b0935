#include "document/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

std::string Quoted(const std::string& fileName) { return "\"" + fileName + "\""; }

std::string OsWords(int error) { return std::strerror(error); }

class TFd {
 public:
  explicit TFd(int fd) : Fd(fd) {}
  ~TFd() { Close(); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return Fd; }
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

}  // namespace

void WriteFileAtomically(const std::string& fileName, const uint8_t* data, size_t size,
                         const TWriteFn& write) {
  // The temporary sits in the target's folder so the final rename never crosses file systems.
  const std::string base = fileName.substr(fileName.find_last_of('/') + 1);
  std::string tempName = FolderOf(fileName) + "/." + base + ".XXXXXX";
  std::vector<char> templ(tempName.begin(), tempName.end());
  templ.push_back('\0');
  const int fd = ::mkstemp(templ.data());
  if (fd < 0) throw EFileError("Cannot create file " + Quoted(fileName) + ": " + OsWords(errno));
  tempName = templ.data();
  TFd file(fd);

  auto fail = [&](const std::string& what, int error) {
    file.Close();
    ::unlink(tempName.c_str());
    throw EFileError(what + " " + Quoted(fileName) + ": " + OsWords(error));
  };

  // Keep the permissions of a file being replaced; a new file gets the usual 0666 & ~umask.
  struct stat old {};
  if (::stat(fileName.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }

  size_t done = 0;
  while (done < size) {
    const long n = write ? write(fd, data + done, size - done) : ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("Cannot write file", errno);
    }
    if (n == 0) fail("Cannot write file", EIO);
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) fail("Cannot write file", errno);
  if (file.Close() != 0) fail("Cannot write file", errno);
  if (::rename(tempName.c_str(), fileName.c_str()) != 0) {
    const int error = errno;
    ::unlink(tempName.c_str());
    throw EFileError("Cannot create file " + Quoted(fileName) + ": " + OsWords(error));
  }
}

std::vector<uint8_t> ReadFileBytes(const std::string& fileName, size_t maxBytes) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EFileError("Cannot open file " + Quoted(fileName) + ": " + OsWords(errno));
  TFd file(fd);
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  while (bytes.size() < maxBytes) {
    const size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
    const ssize_t n = ::read(fd, chunk, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EFileError("Cannot read file " + Quoted(fileName) + ": " + OsWords(errno));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}
