// glyphorix-cli as a build script uses it: strict numbers, colors for any input, what info tells
// about the input, one-line usage errors and the assembler/C source outputs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliTestSupport_test.h"
#include "document/CharsetDocument.h"
#include "document/CharsetFile.h"
#include "document/FileIO.h"
#include "transfer/CharsetExport.h"
#include "transfer/SourceExport.h"

namespace fs = std::filesystem;

namespace {

// Runs the command line in-process on small generated files and compares exit codes, captured
// output and written files with exact expectations. Input files get a computed byte pattern, so a
// test can tell from one output byte which input offset was read. The captured Out and Err belong
// to the latest Run, so the checks on them, ExpectOneLineUsage included, must come before the next
// Run. Native results are loaded back through the document classes rather than through the command
// line, which keeps the comparison independent of the code being run.
class CliBuildScriptsTest : public TCliTest {
 protected:
  // `header` bytes, then `size` bytes whose byte i is i * 5 + 3.
  std::string MakeFile(const std::string& name, std::vector<uint8_t> header, size_t size) {
    // The index counts from the end of the header, so offset 0 is the first data byte. The value
    // wraps to 8 bits; as 5 is odd, 256 neighboring bytes all differ and the pattern then repeats.
    // Byte 16 is 83, for instance.
    for (size_t i = 0; i < size; ++i) header.push_back(uint8_t(i * 5 + 3));
    WriteFileAtomically(PathOf(name), header);
    return PathOf(name);
  }
  std::vector<uint8_t> Bytes(const std::string& name) const { return ReadAll(PathOf(name)); }
  void LoadNative(TCharsetDocument& doc, const std::string& name) {
    TC64CharsetFile file;
    file.LoadFromFile(PathOf(name));
    file.ApplyTo(doc);
  }
  // A usage error is one line: the problem, then where the help is.
  void ExpectOneLineUsage(const std::string& context) {
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(Err.rfind("glyphorix-cli: ", 0), 0u) << context << ": " << Err;
    const std::string tail = "; see glyphorix-cli --help\n";
    // Has to stop the helper here: with a shorter Err the subtraction below would wrap around and
    // substr would throw. An ASSERT returns from this helper only, and the calling test goes on.
    ASSERT_GE(Err.size(), tail.size()) << context;
    EXPECT_EQ(Err.substr(Err.size() - tail.size()), tail) << context << ": " << Err;
    // The first newline being the last character is what proves there is a single line.
    EXPECT_EQ(Err.find('\n'), Err.size() - 1) << context << ": " << Err;
    EXPECT_EQ(Out, "") << context;
  }
};

TEST_F(CliBuildScriptsTest, NumbersAreDecimalDollarOrCHexAndNothingElse) {
  // A 64c font of 1536 bytes after its load address.
  const std::string font = MakeFile("font.64c", {0x00, 0x38}, 1536);
  const struct {
    std::vector<std::string> options;
    const char* named;  // the option and the text as the message gives them
  } bad[] = {
      {{"--offset", "12ab"}, "--offset '12ab'"},
      {{"--offset", "-1"}, "--offset '-1'"},
      {{"--offset", " 16"}, "--offset ' 16'"},
      {{"--offset", "$"}, "--offset '$'"},
      {{"--offset=0x"}, "--offset '0x'"},
      {{"--offset", "1e3"}, "--offset '1e3'"},
      {{"--offset", "99999999999999999999999"}, "--offset '99999999999999999999999'"},
      // Past the end: 1536 bytes follow the header, so 1536 leaves nothing to read.
      {{"--offset", "1536"}, "--offset '1536' is past the end of"},
      {{"--offset", "$600"}, "--offset '$600' is past the end of"},
      {{"--start", "$10000"}, "--start '$10000'"},
      {{"--start", "65536"}, "--start '65536'"},
      {{"--start", "99999"}, "--start '99999'"},
      {{"--start", "0x1_0"}, "--start '0x1_0'"},
      {{"--background", "16"}, "--background '16'"},
      {{"--d022", "x"}, "--d022 'x'"},
      {{"--d023", "-1"}, "--d023 '-1'"},
      {{"--color", "0x10"}, "--color '0x10'"},
      {{"--segment", "MY SEG"}, "--segment 'MY SEG'"},
  };
  for (const auto& c : bad) {
    std::vector<std::string> args = {"convert", font, PathOf("out.prg")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(Run(args), kExitUsage) << c.named;
    EXPECT_NE(Err.find(c.named), std::string::npos) << Err;
    ExpectOneLineUsage(c.named);
    // The output name is shared by the cases, so a refused command must leave no file behind, not
    // even an empty one.
    EXPECT_FALSE(fs::exists(PathOf("out.prg"))) << c.named;
  }

  // The three spellings of one number read the same; the last byte is still an offset.
  for (const char* sixteen : {"16", "$10", "0x10", "0X10", "0016"}) {
    ASSERT_EQ(Run({"convert", font, PathOf("o.bin"), "--offset", sixteen}), kExitOk) << Err;
    // 16 * 5 + 3 = 83 is the data byte at offset 16. Had the two load address bytes been counted,
    // the offset would land on data byte 14, which is 73.
    EXPECT_EQ(Bytes("o.bin")[0], uint8_t(16 * 5 + 3)) << sixteen;
  }
  ASSERT_EQ(Run({"convert", font, PathOf("o.bin"), "--offset", "1535"}), kExitOk) << Err;
  // Offset 1535 leaves a single byte to read, and that is still a success. 1535 * 5 + 3 = 7678,
  // which is 254 in 8 bits.
  EXPECT_EQ(Bytes("o.bin")[0], uint8_t(1535 * 5 + 3));
  ASSERT_EQ(Run({"convert", font, PathOf("o.prg"), "--start", "0xffff"}), kExitOk) << Err;
  // 0xffff is the highest start accepted; 65536 is refused above. The address takes the first two
  // bytes of the file.
  EXPECT_EQ(Bytes("o.prg")[0], 0xFF);
  EXPECT_EQ(Bytes("o.prg")[1], 0xFF);
}

TEST_F(CliBuildScriptsTest, SlotColorsAndColorRAMApplyToAnyInput) {
  TCharsetDocument native;
  // Background 3 and color 12 differ from the 6 and 5 given in the loop, so a native file whose
  // own colors won over the options would be noticed.
  native.GlobalBackgroundColor = 3;
  native.FillColorRAM(12);
  native.SetBit(1, 1, 1);
  native.SaveToFile(PathOf("in.gcs"));
  // Three kinds of input: one with a load address, a headerless one far shorter than a full set,
  // and a native file that already carries colors.
  const std::string inputs[] = {MakeFile("font.64c", {0x00, 0x30}, 2048),
                                MakeFile("font.bin", {}, 100), PathOf("in.gcs")};
  for (const std::string& in : inputs) {
    ASSERT_EQ(Run({"convert", in, PathOf("out.gcs"), "--background", "6", "--d022", "0xe", "--d023",
                   "$9", "--color", "5"}),
              kExitOk)
        << in << ": " << Err;
    TCharsetDocument doc;
    LoadNative(doc, "out.gcs");
    EXPECT_EQ(doc.GlobalBackgroundColor, 6) << in;
    EXPECT_EQ(doc.GlobalColor1, 14) << in;
    EXPECT_EQ(doc.GlobalColor2, 9) << in;
    EXPECT_TRUE(std::all_of(doc.ColorRAM.begin(), doc.ColorRAM.end(), [](uint8_t c) {
      return c == 5;
    })) << in;
    ASSERT_EQ(Run({"info", in, "--d023", "15"}), kExitOk) << Err;
    EXPECT_NE(Out.find("\nd023: 15\n"), std::string::npos) << Out;
  }
  // Without them a native file keeps its own.
  ASSERT_EQ(Run({"convert", PathOf("in.gcs"), PathOf("out.gcs")}), kExitOk) << Err;
  TCharsetDocument doc;
  LoadNative(doc, "out.gcs");
  // out.gcs held 6 and 5 after the loop, so 3 and 12 can only come from this last conversion.
  EXPECT_EQ(doc.GlobalBackgroundColor, 3);
  EXPECT_EQ(doc.ColorRAM[0], 12);
}

TEST_F(CliBuildScriptsTest, InfoGivesTheLoadAddressAndSaysWhenTheInputIsShort) {
  TCharsetDocument native;
  native.SaveToFile(PathOf("n.gcs"));
  // 26 zero bytes stand in front of the load address, whose low byte comes first: 01 08 reads as
  // $0801.
  std::vector<uint8_t> p00(26, 0);
  p00.push_back(0x01);
  p00.push_back(0x08);
  // The sizes in the notes count data after the header and the offset. For e.prg, 1536 - 0x100 =
  // 1280 bytes remain; for c.p00, 4000 - 2048 = 1952 are left over. h.prg has only half a load
  // address, so it gives neither an address nor data, yet info still succeeds.
  const struct {
    std::string file;
    std::vector<std::string> options;
    const char* loadAddress;  // the line, or "" for none
    const char* shortNote;    // what standard error says, or "" for nothing
  } cases[] = {
      {MakeFile("a.prg", {0x00, 0x38}, 1536),
       {},
       "load-address: $3800\n",
       "only 1536 of 2048 bytes; the rest is empty"},
      {MakeFile("b.64c", {0x00, 0x20}, 2048), {}, "load-address: $2000\n", ""},
      {MakeFile("c.p00", p00, 4000),
       {},
       "load-address: $0801\n",
       "4000 bytes of data, only the first 2048 read; the other 1952 are left out"},
      {MakeFile("d.c64", p00, 2048), {}, "load-address: $0801\n", ""},
      {MakeFile("e.prg", {0x00, 0x38}, 1536),
       {"--offset", "0x100"},
       "load-address: $3800\n",
       "only 1280 of 2048 bytes; the rest is empty"},
      {MakeFile("f.bin", {}, 2048), {}, "", ""},
      {MakeFile("g.bin", {}, 100), {}, "", "only 100 of 2048 bytes; the rest is empty"},
      {MakeFile("h.prg", {0x00}, 0), {}, "", "only 0 of 2048 bytes; the rest is empty"},
      {PathOf("n.gcs"), {}, "", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"info", c.file};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args), kExitOk) << c.file << ": " << Err;
    // Start of the second output line; the load address is expected exactly there, right after the
    // first line.
    const size_t formatEnd = Out.find('\n') + 1;
    if (*c.loadAddress)
      EXPECT_EQ(Out.substr(formatEnd, std::string(c.loadAddress).size()), c.loadAddress) << Out;
    else
      EXPECT_EQ(Out.find("load-address"), std::string::npos) << Out;
    // Err is compared whole, so an empty note demands complete silence. A short or long input is
    // only remarked on and the exit code stays kExitOk.
    EXPECT_EQ(Err, *c.shortNote ? "glyphorix-cli: " + c.file + ": " + c.shortNote + "\n" : "")
        << c.file;
  }
}

TEST_F(CliBuildScriptsTest, UsageErrorsAreOneLineNotTheHelp) {
  const std::string font = MakeFile("font.64c", {0x00, 0x38}, 2048);
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"info"}, "info needs exactly one FILE"},
      {{"convert", font, "--frob"}, "unknown option '--frob'"},
      {{"info", font, "--to", "prg"}, "info takes input options only"},
      {{"convert", font, PathOf("x.a"), "--to", "acme", "--segment", "DATA"},
       "--segment applies only to ca65 output"},
      {{"convert", font, PathOf("x.c"), "--to", "c", "--start", "1"},
       "--start applies only to prg and p00 output"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), kExitUsage) << c.message;
    // Compares the entire text, so help printed along with the message would fail here.
    EXPECT_EQ(Err, std::string("glyphorix-cli: ") + c.message + "; see glyphorix-cli --help\n");
    EXPECT_EQ(Out, "");
  }
  // The help itself is still there when asked for.
  ASSERT_EQ(Run({"--help"}), kExitOk);
  EXPECT_NE(Out.find("--to FORMAT"), std::string::npos);
  EXPECT_NE(Out.find("--segment NAME"), std::string::npos);
}

TEST_F(CliBuildScriptsTest, SourceOutputsHoldTheRawOutputsBytes) {
  const std::string font = MakeFile("font.64c", {0x00, 0x38}, 2048);
  // Shared by the native and the source conversions, so both start from the same colors and view
  // mode.
  const std::vector<std::string> input = {"--d022", "7", "--view-mode", "2x1"};
  auto convert = [&](const std::string& out, std::vector<std::string> more) {
    std::vector<std::string> args = {
        "convert", font, out, "--normalize", "--screen-data", "--color-ram", "--line-colors"};
    args.insert(args.end(), input.begin(), input.end());
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  };
  // Leaves out --normalize and the extra data options: those act on export and are set in
  // `expected` instead. Passing them only on the source side lets BuildSourceExport apply them to
  // the plain document.
  std::vector<std::string> toNative = {"convert", font, PathOf("font.gcs")};
  toNative.insert(toNative.end(), input.begin(), input.end());
  ASSERT_EQ(Run(toNative), kExitOk) << Err;
  TCharsetDocument doc;
  LoadNative(doc, "font.gcs");
  TExportOptions expected;
  expected.Normalize = expected.ScreenData = expected.ColorRAM = expected.LineColors = true;
  const struct {
    const char* name;
    TExportFormat format;
  } formats[] = {
      {"acme", efAcme}, {"kickass", efKickAss}, {"ca65", efCa65}, {"64tass", ef64tass}, {"c", efC}};
  for (const auto& f : formats) {
    // The output name "-" sends the source to standard output, where Out captures it.
    ASSERT_EQ(convert("-", {"--to", f.name}), kExitOk) << f.name << ": " << Err;
    expected.Format = f.format;
    EXPECT_EQ(Out, BuildSourceExport(doc, expected)) << f.name;
  }
  ASSERT_EQ(convert("-", {"--to", "ca65", "--segment", "CHARS"}), kExitOk) << Err;
  EXPECT_NE(Out.find("\n.segment \"CHARS\"\n"), std::string::npos);
  EXPECT_NE(Out.find("view mode: 2x1"), std::string::npos);
  EXPECT_NE(Out.find("$d022 7"), std::string::npos);

  // The whole way a build takes: the source from the command line, assembled and linked.
  if (std::system("command -v ca65 >/dev/null 2>&1 && command -v ld65 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "ca65/ld65 are not on PATH (scripts/bootstrap installs cc65)";
  // Both files use the same input and export options, so the raw file holds the bytes the
  // assembled source must produce.
  ASSERT_EQ(convert(PathOf("font.s"), {"--to", "ca65", "--segment", "CHARS"}), kExitOk) << Err;
  ASSERT_EQ(convert(PathOf("font.raw"), {"--to", "raw"}), kExitOk) << Err;
  // The segment name has to match the --segment value above, or the linker finds no place for the
  // data. The area's size is only an upper limit: without a fill request the linked file ends with
  // the segment's data, so it can equal the raw file.
  const std::string cfg =
      "MEMORY { M: start = $3000, size = $1000, file = %O; }\n"
      "SEGMENTS { CHARS: load = M, type = ro; }\n";
  WriteAll(PathOf("link.cfg"), std::vector<uint8_t>(cfg.begin(), cfg.end()));
  const std::string build =
      "cd '" + Dir.string() + "' && ca65 -o font.o font.s && ld65 -C link.cfg -o font.bin font.o";
  // The steps are joined with &&, so a failure in any of them reaches this exit status.
  ASSERT_EQ(WEXITSTATUS(std::system(build.c_str())), 0);
  EXPECT_EQ(Bytes("font.bin"), Bytes("font.raw"));
}

}  // namespace
