// glyphorix-cli's output names: a name that promises a format gets it or is refused, and a C64
// file's load address goes with the set from input to output.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliTestSupport_test.h"
#include "document/FileIO.h"
#include "transfer/CharsetExport.h"

namespace fs = std::filesystem;

namespace {

class CliOutputNamesTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    Font.resize(kCharsetSize);
    for (size_t i = 0; i < Font.size(); ++i) Font[i] = uint8_t(i * 7 + i / 8);
    WriteAll(PathOf("font.bin"), Font);
  }
  std::vector<uint8_t> Prg(int address, const std::vector<uint8_t>& data) const {
    std::vector<uint8_t> bytes = {uint8_t(address & 0xFF), uint8_t(address >> 8)};
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
  }
  std::vector<uint8_t> P00(const std::string& name, int address) const {
    std::vector<uint8_t> bytes = {'C', '6', '4', 'F', 'i', 'l', 'e', 0};
    std::string padded = name;
    padded.resize(16, '\0');
    bytes.insert(bytes.end(), padded.begin(), padded.end());
    bytes.push_back(0);
    bytes.push_back(0);
    const std::vector<uint8_t> prg = Prg(address, Font);
    bytes.insert(bytes.end(), prg.begin(), prg.end());
    return bytes;
  }
  std::vector<uint8_t> Font;
};

TEST_F(CliOutputNamesTest, ANameThatPromisesAFormatGetsItOrIsAUsageError) {
  const std::string in = PathOf("font.bin");
  const struct {
    const char* out;
    std::vector<std::string> options;
    int exit;
    std::string begins;  // what the file begins with (exit 0) or what the message says
  } cases[] = {
      {"set.64c", {}, kExitOk, std::string("\x00\x40", 2)},
      {"SET.64C", {"--to", "prg"}, kExitOk, std::string("\x00\x40", 2)},
      {"set.p00", {}, kExitOk, std::string("C64File\0SET\0", 12)},
      {"Set.C64", {"--start", "$0801"}, kExitOk, std::string("C64File\0SET\0", 12)},
      {"set.bin", {"--to", "p00"}, kExitOk, std::string("C64File\0SET\0", 12)},
      {"set.c", {}, kExitOk, "/* Glyphorix character set */"},
      {"set.H", {}, kExitOk, "/* Glyphorix character set */"},
      {"set.s", {"--to", "ca65"}, kExitOk, "; Glyphorix"},
      {"set.asm", {"--to", "kickass"}, kExitOk, "// Glyphorix"},
      {"set.64c", {"--to", "raw"}, kExitUsage, "set.64c is named as prg, not raw output"},
      {"set.p00", {"--to", "prg"}, kExitUsage, "set.p00 is named as p00, not prg output"},
      {"set.c", {"--to", "acme"}, kExitUsage, "set.c is named as c, not acme output"},
      {"set.ctm", {}, kExitOk, std::string("CTM\x07", 4)},
      {"set.CTM", {"--to", "ctm"}, kExitOk, "CTM"},
      {"set.ctm", {"--to", "raw"}, kExitUsage, "set.ctm is named as ctm, not raw output"},
      {"set.s", {}, kExitUsage, "--to acme, kickass, ca65 or 64tass"},
      {"set.ASM", {}, kExitUsage, "--to acme, kickass, ca65 or 64tass"},
      {"set.inc", {}, kExitUsage, "--to acme, kickass, ca65 or 64tass"},
      {"set.a", {}, kExitUsage, "--to acme, kickass, ca65 or 64tass"},
      {"set.inc", {"--to", "c"}, kExitUsage, "is named as assembler source, not c output"},
      {"set.a", {"--to", "raw"}, kExitUsage, "is named as assembler source, not raw output"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.out << " " << testing::PrintToString(c.options));
    fs::remove(PathOf(c.out));
    std::vector<std::string> args = {"convert", in, PathOf(c.out)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args), c.exit) << Err;
    if (c.exit != kExitOk) {
      EXPECT_NE(Err.find(c.begins), std::string::npos) << Err;
      EXPECT_FALSE(fs::exists(PathOf(c.out)));
      continue;
    }
    const std::vector<uint8_t> head = ReadFileBytes(PathOf(c.out), c.begins.size());
    EXPECT_EQ(std::string(head.begin(), head.end()), c.begins);
  }
}

// What the program writes as P00 it reads back as P00: the same bytes, the same load address.
TEST_F(CliOutputNamesTest, P00OutputIsTheHeaderAndThePrgAndReadsBack) {
  ASSERT_EQ(Run({"convert", PathOf("font.bin"), PathOf("my font.p00"), "--start", "$3000"}),
            kExitOk)
      << Err;
  EXPECT_EQ(ReadAll(PathOf("my font.p00")), P00("MY FONT", 0x3000));
  ASSERT_EQ(Run({"info", PathOf("my font.p00")}), kExitOk) << Err;
  EXPECT_NE(Out.find("format: p00\nload-address: $3000\n"), std::string::npos) << Out;
  ASSERT_EQ(Run({"convert", PathOf("my font.p00"), PathOf("back.bin")}), kExitOk) << Err;
  EXPECT_EQ(ReadAll(PathOf("back.bin")), Font);

  // The name is cut at 16 characters and what a C64 name cannot hold becomes "-".
  const std::vector<uint8_t> header = BuildP00Header("a_very~long{name}here");
  ASSERT_EQ(header.size(), kP00HeaderSize);
  EXPECT_EQ(std::string(header.begin() + 8, header.begin() + 24), "A-VERY-LONG-NAME");
}

// A set read from a file with a load address keeps it in PRG and P00 output unless --start says
// otherwise; a file without one gets $4000.
TEST_F(CliOutputNamesTest, PrgOutputKeepsTheInputsLoadAddress) {
  WriteAll(PathOf("in.prg"), Prg(0x3000, Font));
  WriteAll(PathOf("in.p00"), P00("IN", 0x2800));
  const struct {
    const char* in;
    const char* out;
    std::vector<std::string> options;
    std::vector<uint8_t> expected;
  } cases[] = {
      {"in.prg", "out.prg", {}, Prg(0x3000, Font)},
      {"in.prg", "out.64c", {}, Prg(0x3000, Font)},
      {"in.prg", "out.prg", {"--start", "$0800"}, Prg(0x0800, Font)},
      {"in.p00", "out.prg", {}, Prg(0x2800, Font)},
      {"in.prg", "out.p00", {}, P00("OUT", 0x3000)},
      {"font.bin", "out.prg", {}, Prg(0x4000, Font)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.in << " -> " << c.out << " " << testing::PrintToString(c.options));
    std::vector<std::string> args = {"convert", PathOf(c.in), PathOf(c.out)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args), kExitOk) << Err;
    EXPECT_TRUE(ReadAll(PathOf(c.out)) == c.expected);
  }
}

// "-" is standard output only; as an input it is a usage error that says so, never "No such
// file" and never a wait on standard input.
TEST_F(CliOutputNamesTest, DashIsOnlyOutput) {
  const struct {
    std::vector<std::string> args;
    const char* as;
  } cases[] = {
      {{"convert", "-", PathOf("out.bin")}, "- as input"},
      {{"convert", "-", "-", "--to", "raw"}, "- as input"},
      {{"info", "-"}, "- as input"},
      {{"convert", PathOf("font.bin"), PathOf("out.bin"), "--color-ram-from", "-"},
       "- as --color-ram-from"},
      {{"info", PathOf("font.bin"), "--line-colors-from", "-"}, "- as --line-colors-from"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ASSERT_EQ(Run(c.args), kExitUsage);
    EXPECT_EQ(Err, std::string("glyphorix-cli: ") + c.as +
                       ": standard input is not read; - is only OUT, standard output; see "
                       "glyphorix-cli --help\n");
    EXPECT_FALSE(fs::exists(PathOf("out.bin")));
  }
}

}  // namespace
