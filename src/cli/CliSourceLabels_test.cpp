// glyphorix-cli's source output in real programs: two sets under label prefixes beside each other
// and beside the program's own names, checked names, and cc65's C reaching the ca65 labels.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "cli/CliTestSupport_test.h"
#include "document/CharsetDocument.h"
#include "document/FileIO.h"

namespace {

class CliSourceLabelsTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    for (const char* set : {"a", "b"}) {
      std::vector<uint8_t> font(kCharsetSize);
      // Set b repeats its characters, so --normalize really moves them.
      for (size_t i = 0; i < font.size(); ++i)
        font[i] = *set == 'a' ? uint8_t(i * 5 + 3) : uint8_t((i % 512) * 11 + 7);
      WriteAll(PathOf(std::string(set) + ".bin"), font);
    }
  }
  static bool HasTools(const std::string& names) {
    return std::system(
               ("for t in " + names + "; do command -v $t; done >/dev/null 2>&1").c_str()) == 0;
  }
  // Runs a shell command in the test's folder; what it printed goes to Log.
  bool Sh(const std::string& command) {
    const std::string full = "cd '" + Dir.string() + "' && ( " + command + " ) > log.txt 2>&1";
    const int status = std::system(full.c_str());
    std::ifstream in(PathOf("log.txt"));
    Log.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  void WriteText(const std::string& name, const std::string& text) {
    WriteAll(PathOf(name), std::vector<uint8_t>(text.begin(), text.end()));
  }
  // Sets a and b as `to` source under the prefixes a_ and b_ (file names a.EXT, b.EXT), and the
  // raw bytes both give one after the other.
  std::vector<uint8_t> ExportBoth(const std::string& to, const std::string& ext) {
    std::vector<uint8_t> raw;
    for (const std::string set : {"a", "b"}) {
      const std::vector<std::string> options = {"--normalize", "--screen-data", "--label-prefix",
                                                set + "_"};
      std::vector<std::string> args = {"convert", PathOf(set + ".bin"), PathOf(set + ext), "--to",
                                       to};
      args.insert(args.end(), options.begin(), options.end());
      EXPECT_EQ(Run(args), kExitOk) << Err;
      args = {"convert", PathOf(set + ".bin"), "-", "--to", "raw", "--normalize", "--screen-data"};
      EXPECT_EQ(Run(args), kExitOk) << Err;
      raw.insert(raw.end(), Out.begin(), Out.end());
    }
    return raw;
  }
  std::string Log;
};

TEST_F(CliSourceLabelsTest, LabelPrefixesAndSegmentsAreCheckedNames) {
  const struct {
    std::vector<std::string> options;
    int exit;
    const char* message;
  } cases[] = {
      {{"--to", "acme", "--label-prefix", "font_"}, kExitOk, ""},
      {{"--to", "c", "--label-prefix", "F2"}, kExitOk, ""},
      {{"--to", "ca65", "--segment", "_chars"}, kExitOk, ""},
      {{"--to", "acme", "--label-prefix", "1font"}, kExitUsage, "--label-prefix '1font'"},
      {{"--to", "acme", "--label-prefix", "_font"}, kExitUsage, "--label-prefix '_font'"},
      {{"--to", "acme", "--label-prefix", "a-b"}, kExitUsage, "--label-prefix 'a-b'"},
      {{"--to", "acme", "--label-prefix", ""}, kExitUsage, "--label-prefix ''"},
      {{"--to", "raw", "--label-prefix", "a"}, kExitUsage, "--label-prefix applies only to source"},
      {{"--to", "ca65", "--segment", "1abc"}, kExitUsage, "--segment '1abc'"},
      {{"--to", "ca65", "--segment", "9"}, kExitUsage, "--segment '9'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    std::vector<std::string> args = {"convert", PathOf("a.bin"), "-"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args), c.exit) << Err;
    if (c.exit == kExitOk) continue;
    EXPECT_NE(Err.find(c.message), std::string::npos) << Err;
    EXPECT_EQ(Out, "");
  }
  ASSERT_EQ(Run({"convert", PathOf("a.bin"), "-", "--to", "64tass", "--label-prefix", "font_",
                 "--screen-data"}),
            kExitOk);
  EXPECT_NE(Out.find("\nfont_charset\n"), std::string::npos) << Out;
  EXPECT_NE(Out.find("\nfont_screen\n"), std::string::npos) << Out;
  EXPECT_EQ(Out.find("\ncharset"), std::string::npos) << Out;
}

// Both sets, and a "screen" of the program's own, in one ACME and one 64tass program; in ca65 two
// modules linked into one binary.
TEST_F(CliSourceLabelsTest, TwoPrefixedSetsAssembleInOneProgram) {
  const struct {
    const char* to;
    const char* ext;
    const char* tools;
    const char* main;  // the program that takes both in (main.EXT), or "" for ca65's link
    const char* build;
  } cases[] = {
      {"acme", ".a", "acme", "screen = $0400\n!source \"a.a\"\n!source \"b.a\"\n  !word screen\n",
       "acme -f plain --setpc 16384 -o out.bin main.a"},
      {"64tass", ".s", "64tass",
       "screen = $0400\n.include \"a.s\"\n.include \"b.s\"\n  .word screen\n",
       "64tass -q --nostart -Wall -o out.bin main.s"},
      {"ca65", ".s", "ca65 ld65", "",
       "ca65 -o a.o a.s && ca65 -o b.o b.s && ld65 -C link.cfg -o out.bin a.o b.o"},
  };
  int assembled = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    if (!HasTools(c.tools)) {
      std::printf("%s not on PATH (scripts/bootstrap installs it): skipped\n", c.tools);
      continue;
    }
    std::vector<uint8_t> expected = ExportBoth(c.to, c.ext);
    if (*c.main) {
      WriteText(std::string("main") + c.ext, c.main);
      expected.push_back(0x00);
      expected.push_back(0x04);
    }
    WriteText("link.cfg",
              "MEMORY { M: start = $4000, size = $4000, file = %O; }\n"
              "SEGMENTS { RODATA: load = M, type = ro; }\n");
    ASSERT_TRUE(Sh(c.build)) << Log;
    EXPECT_TRUE(ReadAll(PathOf("out.bin")) == expected);
    ++assembled;
  }
  if (!assembled) GTEST_SKIP() << "no assembler on PATH (scripts/bootstrap installs them)";
}

// cc65's C declares the arrays extern by the names the C source would give them; ld65 finds them
// in the ca65 output, and the program run under sim65 writes back the raw bytes.
TEST_F(CliSourceLabelsTest, ACProgramLinksAgainstTheCa65Output) {
  if (!HasTools("cl65 sim65"))
    GTEST_SKIP() << "cl65/sim65 are not on PATH (scripts/bootstrap installs cc65)";
  const std::vector<uint8_t> expected = ExportBoth("ca65", ".s");
  WriteText("main.c",
            "#include <unistd.h>\n"
            "extern const unsigned char a_charset[2048], a_screen[256];\n"
            "extern const unsigned char b_charset[2048], b_screen[256];\n"
            "int main(void) {\n"
            "  return write(1, a_charset, 2048) != 2048 || write(1, a_screen, 256) != 256 ||\n"
            "         write(1, b_charset, 2048) != 2048 || write(1, b_screen, 256) != 256;\n"
            "}\n");
  ASSERT_TRUE(Sh("cl65 -t sim6502 -o main.prg main.c a.s b.s")) << Log;
  ASSERT_TRUE(Sh("timeout 60 sim65 main.prg > out.bin")) << Log;
  EXPECT_TRUE(ReadAll(PathOf("out.bin")) == expected);
}

}  // namespace
