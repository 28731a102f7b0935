#include "transfer/C64Import.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "document/FileIO.h"

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& fileName, int error) {
  throw EFileError(what + " \"" + fileName + "\": " + std::strerror(error));
}

// Where the character data begin, or -1 when that lies beyond anything a file can hold.
int64_t DataStart(int formatCode, int64_t offset) {
  const int64_t header = ImportHeaderSize(formatCode);
  offset = std::max<int64_t>(offset, 0);
  if (offset > std::numeric_limits<int64_t>::max() - header) return -1;
  return header + offset;
}

}  // namespace

int ImportFormatCodeAt(int position) {
  return position >= 0 && position < int(kImportFormatCaptions.size()) - 1 ? position + 1 : 0;
}

int ImportFormatPosition(int code) {
  if (code == c64ifRaw) return int(kImportFormatCaptions.size()) - 1;
  if (code >= 1 && code <= 4) return code - 1;
  return -1;
}

int ImportHeaderSize(int code) {
  switch (code) {
    case c64ifPRG:
      return 2;
    case c64ifP00:
    case c64ifC64:
      return 26 + 2;
    case c64ifCCS64:
      return 1148;
    default:
      return 0;
  }
}

int FormatForFile(const std::string& fileName) {
  const std::string ext = LowerExtension(fileName);
  if (ext == ".prg") return c64ifPRG;
  if (ext == ".p00") return c64ifP00;
  if (ext == ".c64") return c64ifC64;
  return c64ifRaw;
}

bool IsImportableFile(const std::string& fileName) {
  return FormatForFile(fileName) != c64ifRaw;
}

TCharsetBytes ExtractC64Charset(const uint8_t* data, size_t size, int formatCode, int64_t offset) {
  TCharsetBytes bytes{};
  const int64_t start = DataStart(formatCode, offset);
  if (start >= 0 && uint64_t(start) < size) {
    const size_t n = std::min<size_t>(kCharsetSize, size - size_t(start));
    std::memcpy(bytes.data(), data + start, n);
  }
  return bytes;
}

void ImportC64File(TCharsetDocument& doc, const std::string& fileName, int formatCode,
                   int64_t offset) {
  // A regular file only: a pipe or device would block the open or never end.
  const int fd = OpenInputFile(fileName);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  // Read only the 2048 bytes wanted, wherever the offset puts them, however large the file.
  TCharsetBytes bytes{};
  const int64_t start = DataStart(formatCode, offset);
  // A start past the end reads nothing: the set stays empty. Asking pread for it could fail
  // instead when start + 2048 does not fit a file offset.
  struct stat st {};
  if (::fstat(fd, &st) != 0) Fail("Cannot read file", fileName, errno);
  if (start >= 0 && start < int64_t(st.st_size)) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n =
          ::pread(fd, bytes.data() + done, bytes.size() - done, off_t(start) + off_t(done));
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail("Cannot read file", fileName, errno);
      }
      if (n == 0) break;  // a short file: the rest stays 0
      done += size_t(n);
    }
  }
  doc.UnpackCharset(bytes);
  doc.ClearModified();
}
