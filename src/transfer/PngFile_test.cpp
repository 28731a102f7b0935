#include "transfer/PngFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "document/FileIO.h"
#include "transfer/BitmapFile.h"
#include "transfer/PictureTestFiles_test.h"

namespace {

using namespace picture_test;
using PngFileTest = TPictureFileTest;

// What a child process made of reading a file, and the most memory it held.
struct TBoundedRead {
  std::string Outcome;  // "read W x H" with the corner's first and last pixels, or the message
  long PeakKiB = 0;
  long ParentKiB = 0;  // the parent's resident memory when the child started from it
};

long ResidentKiB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Reads the file in a child process that may take at most 256 MiB more address space than this
// one has and a minute: a reader that allocates what a chunk's length claims fails there, never
// here, and a hang fails instead of blocking the test.
TBoundedRead ReadInChild(const std::string& path) {
  TBoundedRead result;
  result.ParentKiB = ResidentKiB();
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {"no pipe"};
  const pid_t child = ::fork();
  if (child < 0) return {"no child"};
  if (child == 0) {
    ::close(pipeFds[0]);
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
    const rlimit bound{limit, limit};
    ::setrlimit(RLIMIT_AS, &bound);
    ::alarm(60);
    std::string outcome;
    try {
      const TRgbImage image = ReadPngFile(path);
      const TRgb first = image.At(0, 0), last = image.At(image.Width - 1, image.Height - 1);
      outcome = "read " + std::to_string(image.Width) + " x " + std::to_string(image.Height) +
                ", " + std::to_string(first.r) + " ... " + std::to_string(last.r);
    } catch (const std::exception& e) {
      outcome = e.what();
    }
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], outcome.data(), outcome.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    result.Outcome.append(buffer, size_t(n));
  ::close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status)) result.Outcome = "the child died: status " + std::to_string(status);
  result.PeakKiB = usage.ru_maxrss;
  return result;
}

std::vector<uint8_t> ChunkOf(const char* type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  png::Chunk(out, type, data);
  return out;
}

// A chunk header that promises length bytes, followed by a few of them and no more.
std::vector<uint8_t> ClaimedChunk(const char* type, uint32_t length) {
  std::vector<uint8_t> out;
  png::Put32BE(out, length);
  out.insert(out.end(), type, type + 4);
  for (const char c : std::string("Comment\0some text", 17)) out.push_back(uint8_t(c));
  return out;
}

// A 256 x 64 gray picture, white at the top left and gray 128 at the bottom right.
png::TSparsePng Picture() {
  return {.Width = 256, .Height = 64, .Pixels = {{{0, 0}, {255}}, {{255, 63}, {128}}}};
}

// A chunk whose length says nearly 2 GiB, before or after the picture data, in a file of a
// hundred bytes: libpng would allocate what it says for a text chunk and read into it. Chunks
// the program does not use are passed over unread instead, so such a file is read, or refused
// because it ends early, in a few megabytes.
TEST_F(PngFileTest, ChunksThatClaimGigabytesCostNoMemory) {
  std::vector<uint8_t> thousandTexts;
  for (int i = 0; i < 1000; ++i) {
    const std::vector<uint8_t> text = ChunkOf("tEXt", {'k', 0, uint8_t('0' + i % 10)});
    thousandTexts.insert(thousandTexts.end(), text.begin(), text.end());
  }
  std::vector<uint8_t> zeros(64 << 20, 0);  // 64 MiB of text once inflated
  std::vector<uint8_t> bomb = {'k', 0, 0};
  const std::vector<uint8_t> packed = [&] {
    png::TBits z;
    z.Out = {0x78, 0x01};
    z.Put(1, 1);
    z.Put(1, 2);
    z.Code(0x30, 8);
    for (size_t n = zeros.size() - 1; n >= 258; n -= 258) {
      z.Code(0xC5, 8);
      z.Code(0, 5);
    }
    z.Code(0, 7);
    z.Flush();
    return z.Out;  // no checksum: the text is never meant to be read
  }();
  bomb.insert(bomb.end(), packed.begin(), packed.end());
  const uint32_t kClaim = 0x7FFFFFF0;
  struct {
    const char* name;
    std::vector<uint8_t> before, after;
    bool whole;  // the file is complete: it must be read
  } cases[] = {
      {"tEXt after the picture data", {}, ClaimedChunk("tEXt", kClaim), false},
      {"zTXt after the picture data", {}, ClaimedChunk("zTXt", kClaim), false},
      {"iTXt after the picture data", {}, ClaimedChunk("iTXt", kClaim), false},
      {"tEXt before the picture data", ClaimedChunk("tEXt", kClaim), {}, false},
      {"iCCP before the picture data", ClaimedChunk("iCCP", kClaim), {}, false},
      {"eXIf before the picture data", ClaimedChunk("eXIf", kClaim), {}, false},
      {"a private chunk", ClaimedChunk("prVt", kClaim), {}, false},
      {"64 MiB of compressed text", ChunkOf("zTXt", bomb), {}, true},
      {"1000 text chunks", thousandTexts, thousandTexts, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    png::TSparsePng file = Picture();
    file.Before = c.before;
    file.After = c.after;
    std::vector<uint8_t> bytes = file.Bytes();
    if (!c.whole) bytes.resize(bytes.size() - 12);  // the claimed chunk ends the file
    const std::string path = Write("claims.png", bytes);
    const TBoundedRead read = ReadInChild(path);
    EXPECT_LT(read.PeakKiB - read.ParentKiB, 64 * 1024) << "KiB more in use; " << read.Outcome;
    if (c.whole) {
      EXPECT_EQ(read.Outcome, "read 256 x 64, 255 ... 128");
    } else if (read.Outcome.rfind("read ", 0) != 0) {
      EXPECT_EQ(read.Outcome, "Cannot read picture \"" + path +
                                  "\": the picture data is damaged or ends early (the file ends "
                                  "after " +
                                  std::to_string(bytes.size()) + " bytes)");
    }
  }
}

// libpng prints its errors and warnings on standard error unless told otherwise; none of them
// may reach the program's output, only the one error naming the file.
TEST_F(PngFileTest, LibpngPrintsNothing) {
  const std::vector<uint8_t> good = Picture().Bytes();
  std::vector<uint8_t> badText = good;
  const std::vector<uint8_t> text = ChunkOf("tEXt", {'k', 0, 'v'});
  badText.insert(badText.begin() + 33, text.begin(), text.end());
  badText[33 + 10] ^= 1;  // the text's checksum no longer fits: libpng warns and passes it over
  std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size() / 2));
  std::vector<uint8_t> badData = good;
  badData[41] ^= 0xFF;  // the compressed rows' header, the chunk's checksum mended below
  const std::vector<uint8_t> idat(badData.begin() + 41, badData.end() - 16);
  std::vector<uint8_t> mended(badData.begin(), badData.begin() + 33);
  png::Chunk(mended, "IDAT", idat);
  png::Chunk(mended, "IEND", {});
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool reads;
  } cases[] = {
      {"a damaged text chunk", badText, true},
      {"cut in half", cut, false},
      {"damaged rows", mended, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("quiet.png", c.bytes);
    const std::string errPath = PathOf("stderr.txt");
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int capture = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(capture, 2);
    ::close(capture);
    std::string message;
    try {
      const TRgbImage image = ReadPngFile(path);
      message = "read";
    } catch (const EFileError& e) {
      message = e.what();
    }
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    EXPECT_EQ(ReadAll(errPath).size(), 0u)
        << std::string(ReadAll(errPath).begin(), ReadAll(errPath).end());
    if (c.reads) {
      EXPECT_EQ(message, "read");
    } else {
      EXPECT_EQ(
          message.rfind("Cannot read picture \"" + path + "\": the picture data is damaged", 0), 0u)
          << message;
    }
  }
}

// An interlaced picture is read a pass at a time, its pixels placed as they come: the corner is
// all it holds, however large the picture. Past the interlaced limit the message says the limit.
TEST_F(PngFileTest, InterlacedPicturesReadWithinTheirLimit) {
  // A legal 16-bit picture of 5792 x 5792 pixels with four channels: 256 MiB once decoded.
  png::TSparsePng big{
      .Width = 5792, .Height = 5792, .Depth = 16, .ColorType = 6, .Interlaced = true};
  big.Pixels = {{{0, 0}, {0xFF, 0xFF, 0, 0, 0, 0, 0, 0}},
                {{255, 63}, {0, 0, 0x80, 0x80, 0, 0, 0, 0}},
                {{1, 1}, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
                {{256, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},  // beyond the corner
                {{0, 64}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}}};
  const std::string path = Write("interlaced.png", big.Bytes());
  const TBoundedRead read = ReadInChild(path);
  EXPECT_LT(read.PeakKiB - read.ParentKiB, 32 * 1024) << "KiB more in use";
  EXPECT_EQ(read.Outcome, "read 256 x 64, 255 ... 0");
  const TRgbImage image = ReadPngFile(path);
  EXPECT_EQ(image.At(0, 0), (TRgb{255, 0, 0}));
  EXPECT_EQ(image.At(255, 63), (TRgb{0, 128, 0}));
  EXPECT_EQ(image.At(1, 1), (TRgb{0, 0, 255}));
  EXPECT_EQ(image.At(255, 0), (TRgb{0, 0, 0}));
  EXPECT_EQ(image.At(0, 63), (TRgb{0, 0, 0}));

  // Only the header is read before the refusal, so the picture data need not be there.
  const struct {
    uint32_t width, height;
    bool interlaced;
    const char* message;
  } refused[] = {
      {8193, 8192, true,
       "it is an interlaced picture of 8193 x 8192 pixels; interlaced pictures up to 67108864 "
       "pixels can be imported (saved without interlacing, pictures up to 16384 x 16384 pixels "
       "can)"},
      {16384, 4097, true, "it is an interlaced picture of 16384 x 4097 pixels; "},
      {16385, 16, false,
       "it is 16385 x 16 pixels; pictures up to 16384 x 16384 pixels can be imported"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.message);
    std::vector<uint8_t> head = png::TSparsePng{.Width = 1, .Height = 1}.Bytes();
    head.resize(33);
    head[16] = uint8_t(c.width >> 24), head[17] = uint8_t(c.width >> 16);
    head[18] = uint8_t(c.width >> 8), head[19] = uint8_t(c.width);
    head[20] = uint8_t(c.height >> 24), head[21] = uint8_t(c.height >> 16);
    head[22] = uint8_t(c.height >> 8), head[23] = uint8_t(c.height);
    head[28] = c.interlaced;
    const uint32_t crc = png::Crc32(&head[12], 17);
    for (int i = 0; i < 4; ++i) head[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    const std::string name = Write("large.png", head);
    try {
      ReadPngFile(name);
      ADD_FAILURE() << "read";
    } catch (const EFileError& e) {
      EXPECT_EQ(
          std::string(e.what()).rfind("Cannot read picture \"" + name + "\": " + c.message, 0), 0u)
          << e.what();
    }
  }
}

// Transparency never changes a color but that of gray pictures up to 8 bits, whose transparent
// value is black; 16-bit samples round to the nearest 8-bit value.
TEST_F(PngFileTest, SixteenBitSamplesRoundAndTransparencyIsDropped) {
  png::TSparsePng rgb{.Width = 4, .Height = 1, .Depth = 16, .ColorType = 2};
  rgb.Pixels = {{{0, 0}, {0x00, 0x80, 0x00, 0x81, 0xFF, 0x7F}},
                {{1, 0}, {0xC8, 0x00, 0x64, 0x00, 0x32, 0x00}},
                {{2, 0}, {0xFF, 0xFF, 0x01, 0x01, 0xFE, 0xFF}}};
  // The transparent color is pixel 1's: it keeps its color all the same.
  rgb.Before = ChunkOf("tRNS", {0xC8, 0x00, 0x64, 0x00, 0x32, 0x00});
  const TRgbImage image = ReadPngFile(Write("rgb16.png", rgb.Bytes()));
  EXPECT_EQ(image.At(0, 0), (TRgb{0, 1, 255}));
  EXPECT_EQ(image.At(1, 0), (TRgb{199, 100, 50}));
  EXPECT_EQ(image.At(2, 0), (TRgb{255, 1, 254}));
  EXPECT_EQ(image.At(3, 0), (TRgb{0, 0, 0}));

  png::TSparsePng gray{.Width = 3, .Height = 1, .Pixels = {{{0, 0}, {7}}, {{1, 0}, {8}}}};
  gray.Before = ChunkOf("tRNS", {0, 7});
  const TRgbImage shown = ReadPngFile(Write("gray.png", gray.Bytes()));
  EXPECT_EQ(shown.At(0, 0), (TRgb{0, 0, 0}));
  EXPECT_EQ(shown.At(1, 0), (TRgb{8, 8, 8}));
}

}  // namespace
