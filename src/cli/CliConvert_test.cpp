// glyphorix-cli's convert and info on every format, on files made here.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cli/CliCommands.h"
#include "cli/CliOptions.h"
#include "cli/CliTestSupport_test.h"
#include "document/CharsetDocument.h"
#include "document/CharsetFile.h"
#include "document/FileIO.h"
#include "transfer/BitmapImport.h"
#include "transfer/CharsetExport.h"
#include "transfer/SimpleViewer.h"
#include "transfer/BitmapFile.h"

namespace fs = std::filesystem;

namespace {

// Drives convert and info through Run, which gives the exit code and leaves the printed text in
// Out and Err. A test makes its input in a path from PathOf, converts it, then reads the result
// back. Where it can, it compares that with what the library's own functions (BuildCharsetExport,
// RenderDisplay, ConvertPicture) give for the same document, so it checks that options reach them
// unchanged instead of repeating the layouts. The last test starts the built program through the
// shell.
class CliConvertTest : public TCliTest {
 protected:
  std::vector<uint8_t> Bytes(const std::string& name) const {
    // The second argument caps the read at 1 MiB, far above the few kilobytes of the files
    // compared here.
    return ReadFileBytes(PathOf(name), 1 << 20);
  }
  // A font with its load address: $3000, then 64 characters whose byte i is i * 3 + 1.
  std::string MakeFont(const std::string& name) {
    // Low byte first, so 0x00, 0x30 is $3000.
    std::vector<uint8_t> bytes = {0x00, 0x30};
    // Only a quarter of the 2048-byte set, so that padding shows. The values wrap: byte 256 is 256
    // * 3 + 1 = 769, stored as 1 again, so the pattern repeats every 256 bytes, or 32 characters.
    for (int i = 0; i < 512; ++i) bytes.push_back(uint8_t(i * 3 + 1));
    WriteFileAtomically(PathOf(name), bytes);
    return PathOf(name);
  }
  // A document with a few characters drawn, saved as a native file.
  std::string MakeNative(const std::string& name) {
    TCharsetDocument doc;
    // The three global colors and the color RAM get different values, so a swapped or lost one
    // changes the output.
    doc.GlobalBackgroundColor = 6;
    doc.GlobalColor1 = 2;
    doc.GlobalColor2 = 5;
    doc.FillColorRAM(14);
    // A diagonal that starts again at the top every 12 pixels. It crosses into the second row of
    // cells (rows 8 to 11) and leaves pixel (0, 0) set and (1, 0) clear, which the bitmap test
    // relies on.
    for (int x = 0; x < 40; ++x) doc.SetBit(x, x % 12, 1);
    doc.SaveToFile(PathOf(name));
    return PathOf(name);
  }
  void LoadNative(TCharsetDocument& doc, const std::string& name) {
    // The same load and ApplyTo that convert uses for native input, so the document matches the
    // one the command works on.
    TC64CharsetFile file;
    file.LoadFromFile(PathOf(name));
    file.ApplyTo(doc);
  }
};

TEST(CliOptions, InputAndOutputFormatsByNameAndHeader) {
  // The leading 10 is the length of the ten letters after it.
  const std::vector<uint8_t> none,
      native = {10, 'C', '6', '4', 'C', 'H', 'A', 'R', 'S', 'E', 'T', 0, 1};
  // The header wins over the extension (a.prg with it is native), case does not matter, and only
  // the last part of the path counts: d.prg/a has no extension and is raw.
  const struct {
    const char* name;
    bool header;
    TInputFormat format;
  } inputs[] = {
      {"a.gcs", false, TInputFormat::Native}, {"a.GCS", false, TInputFormat::Native},
      {"a.bin", true, TInputFormat::Native},  {"a.prg", true, TInputFormat::Native},
      {"a.prg", false, TInputFormat::PRG},    {"font.64C", false, TInputFormat::PRG},
      {"a.p00", false, TInputFormat::P00},    {"a.C64", false, TInputFormat::C64},
      {"a.bmp", false, TInputFormat::BMP},    {"a.bin", false, TInputFormat::Raw},
      {"a", false, TInputFormat::Raw},        {"d.prg/a", false, TInputFormat::Raw},
  };
  for (const auto& c : inputs)
    EXPECT_EQ(DetectInputFormat(c.name, c.header ? native : none), c.format) << c.name;
  // Detection alone gives raw for a.s; Convert refuses an assembler name without --to before it
  // gets this far.
  const struct {
    const char* name;
    TOutputFormat format;
  } outputs[] = {{"a.gcs", TOutputFormat::Native}, {"a.PRG", TOutputFormat::PRG},
                 {"a.bmp", TOutputFormat::BMP},    {"a.bin", TOutputFormat::Raw},
                 {"a.64c", TOutputFormat::PRG},    {"a.P00", TOutputFormat::P00},
                 {"a.c64", TOutputFormat::P00},    {"a.h", TOutputFormat::C},
                 {"a.s", TOutputFormat::Raw},      {"a", TOutputFormat::Raw}};
  for (const auto& c : outputs) EXPECT_EQ(DetectOutputFormat(c.name), c.format) << c.name;

  // Mixes both ways of giving a value, --from=raw and --offset 0x12ab, and puts options between
  // and after the file names. $ffff is the highest address --start takes.
  const TCliOptions o = ParseCliOptions({"convert", "--from=raw", "in", "--offset", "0x12ab", "out",
                                         "--start", "$ffff", "--view-mode", "2x1", "--normalize"});
  EXPECT_EQ(o.Positional, (std::vector<std::string>{"in", "out"}));
  EXPECT_EQ(o.From, TInputFormat::Raw);
  EXPECT_EQ(o.Offset, 0x12ab);
  EXPECT_EQ(o.Start, 65535);
  EXPECT_EQ(o.ViewMode, csvm2x1);
  EXPECT_TRUE(o.Normalize);
  // The parser itself has to refuse these, before any file is opened: an unknown word, a missing
  // or empty value, a value given to a plain switch, or a number out of range (99999 is over
  // 65535). Each row needs at least two words, since the failure message prints bad[1].
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"convert", "--from", "zip"},
                                              {"convert", "--to"},
                                              {"convert", "--view-mode", "3x3"},
                                              {"convert", "--dither=yes"},
                                              {"convert", "--frob"},
                                              {"convert", "--offset="},
                                              // Strict numbers: nothing is tidied as in the dialogs.
                                              {"convert", "--offset", "12ab"},
                                              {"convert", "--start", "99999"}})
    EXPECT_THROW(ParseCliOptions(bad), ECliUsage) << bad[1];
}

TEST_F(CliConvertTest, A64cFontBecomesANativeFileWithoutItsLoadAddress) {
  const std::string font = MakeFont("font.64c");
  ASSERT_EQ(Run({"convert", font, PathOf("font.gcs")}), kExitOk) << Err;
  TCharsetDocument doc;
  LoadNative(doc, "font.gcs");
  const TCharsetBytes bytes = doc.PackCharset();
  // The font's first data byte; a 0 here would be the low byte of the load address taken as
  // pixels.
  EXPECT_EQ(bytes[0], 1);
  // 511 * 3 + 1 is 1534, whose low byte is 254.
  EXPECT_EQ(bytes[511], uint8_t(511 * 3 + 1));
  // The file ends after 512 data bytes, and the rest of the set stays empty.
  EXPECT_EQ(bytes[512], 0);
  // A new document's color RAM, as the desktop program's default options give it: white.
  EXPECT_TRUE(
      std::all_of(doc.ColorRAM.begin(), doc.ColorRAM.end(), [](uint8_t c) { return c == 1; }));
  EXPECT_EQ(doc.GlobalBackgroundColor, 0);

  // Offsets in both spellings, and raw input passing over nothing.
  ASSERT_EQ(Run({"convert", font, PathOf("o.bin"), "--offset", "$10"}), kExitOk) << Err;
  // The offset counts from after the 2-byte load address, so $10 reaches data byte 16, which is
  // 49.
  EXPECT_EQ(Bytes("o.bin")[0], uint8_t(16 * 3 + 1));
  ASSERT_EQ(Run({"convert", font, PathOf("r.bin"), "--from", "raw", "--offset", "2"}), kExitOk);
  // Read as raw, the file has no header to drop, so an offset of 2 passes over the load address
  // itself and lands on data byte 0.
  EXPECT_EQ(Bytes("r.bin")[0], 1);

  ASSERT_EQ(Run({"info", font}), kExitOk) << Err;
  EXPECT_NE(Out.find("format: prg\n"), std::string::npos) << Out;
  EXPECT_NE(Out.find("distinct-chars: "), std::string::npos) << Out;
}

TEST_F(CliConvertTest, TheRealShortFontConvertsAsThe64cItIs) {
  const fs::path fixture = fs::path(GLYPHORIX_FIXTURES_DIR) / "shazzam_aeg_collection_12.64c";
  // Without the fixture the test is skipped, not failed.
  if (!fs::exists(fixture)) GTEST_SKIP() << "fixture missing: " << fixture;
  ASSERT_EQ(Run({"convert", fixture.string(), PathOf("font.prg"), "--start", "$3000"}), kExitOk)
      << Err;
  const std::vector<uint8_t> in = ReadFileBytes(fixture.string(), 4096), out = Bytes("font.prg");
  // 2 bytes of load address and a whole 2048-byte set, however short the input was.
  ASSERT_EQ(out.size(), 2050u);
  EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin()));  // same load address and data
  // 514 is the load address plus 64 characters of 8 bytes; what follows is padding.
  EXPECT_TRUE(std::all_of(out.begin() + 514, out.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(CliConvertTest, ExportOptionsGiveTheirLayouts) {
  const std::string in = MakeNative("in.gcs");
  TCharsetDocument doc;
  LoadNative(doc, "in.gcs");
  // The flags in options run normalize, screen data, color RAM, row colors, then the start
  // address. Native input has no load address, so prg falls back to $4000. Raw output holds no
  // address, which is why 0 matches there although the command passes $4000. The name c.raw is
  // bound to no format, so --to decides.
  const struct {
    std::vector<std::string> extra;
    const char* out;
    TExportOptions options;
  } cases[] = {
      {{}, "plain.bin", {efRaw, false, false, false, false, 0}},
      {{}, "plain.prg", {efPRG, false, false, false, false, 0x4000}},
      {{"--start", "2049"}, "start.prg", {efPRG, false, false, false, false, 2049}},
      {{"--to", "raw", "--normalize", "--screen-data"},
       "n.bin",
       {efRaw, true, true, false, false, 0}},
      {{"--normalize", "--screen-data", "--color-ram", "--line-colors"},
       "all.prg",
       {efPRG, true, true, true, true, 0x4000}},
      {{"--color-ram", "--to", "prg"}, "c.raw", {efPRG, false, false, true, false, 0x4000}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"convert", in, PathOf(c.out)};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ASSERT_EQ(Run(args), kExitOk) << c.out << ": " << Err;
    EXPECT_EQ(Bytes(c.out), BuildCharsetExport(doc, c.options)) << c.out;
  }
  // 2 + 2048 + 256 + 256 + 192: --normalize does not shorten the character data.
  EXPECT_EQ(Bytes("all.prg").size(), 2754u);
  // 2049 is $0801, stored low byte first as $01 $08.
  EXPECT_EQ(Bytes("start.prg")[0], 0x01);
  EXPECT_EQ(Bytes("start.prg")[1], 0x08);
}

TEST_F(CliConvertTest, ViewerAndBitmapOutputs) {
  const std::string in = MakeNative("font.gcs");
  TCharsetDocument doc;
  LoadNative(doc, "font.gcs");
  // The extension .prg alone would give a plain export, so the viewer has to be asked for with
  // --to.
  ASSERT_EQ(Run({"convert", in, PathOf("viewer.prg"), "--to", "viewer"}), kExitOk) << Err;
  EXPECT_EQ(Bytes("viewer.prg"), BuildSimpleViewer(doc));
  EXPECT_EQ(Bytes("viewer.prg").size(), 2167u);
  ASSERT_EQ(Run({"convert", in, PathOf("mc.prg"), "--to", "viewer", "--multicolor"}), kExitOk);
  EXPECT_EQ(Bytes("mc.prg")[115], 1);

  ASSERT_EQ(Run({"convert", in, PathOf("out.bmp")}), kExitOk) << Err;
  TRgbImage picture = ReadBitmapFile(PathOf("out.bmp"));
  EXPECT_EQ(picture.Pixels, RenderDisplay(doc).Pixels);
  // Pixel (0, 0) is set and takes its cell's color RAM, 14; pixel (1, 0) is clear and shows the
  // background, 6.
  EXPECT_EQ(picture.At(0, 0), PaletteColor(14));
  EXPECT_EQ(picture.At(1, 0), PaletteColor(6));

  // How the set is shown changes the picture, not the set.
  ASSERT_EQ(Run({"convert", in, PathOf("shown.bmp"), "--view-mode", "2x2", "--multicolor"}),
            kExitOk)
      << Err;
  doc.SetViewMode(csvm2x2);
  doc.Multicolor = true;
  EXPECT_EQ(ReadBitmapFile(PathOf("shown.bmp")).Pixels, RenderDisplay(doc).Pixels);
}

TEST_F(CliConvertTest, APictureBecomesAMulticolorSet) {
  TRgbImage picture(40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) picture.Set(x, y, {uint8_t(x * 6), uint8_t(y * 12), 90});
  WriteBitmapFile(PathOf("picture.bmp"), picture);
  ASSERT_EQ(Run({"convert", PathOf("picture.bmp"), PathOf("pic.gcs"), "--multicolor", "--dither"}),
            kExitOk)
      << Err;
  TCharsetDocument expected, got;
  // The two flags are multicolor and dither, as on the command line above.
  ConvertPicture(expected, picture, true, true);
  LoadNative(got, "pic.gcs");
  EXPECT_TRUE(got.Multicolor);
  EXPECT_EQ(got.PixelPlane, expected.PixelPlane);
  EXPECT_EQ(got.GlobalColor1, 11);
  EXPECT_EQ(got.ColorRAM, expected.ColorRAM);
  ASSERT_EQ(Run({"info", PathOf("picture.bmp")}), kExitOk) << Err;
  // rfind with position 0 matches only at the very start, so these must be the first two lines,
  // with no load-address line between them.
  EXPECT_EQ(Out.rfind("format: bmp\nmulticolor: no\n", 0), 0u) << Out;
}

TEST_F(CliConvertTest, ErrorsNameTheFileAndKeepTheirExitCodes) {
  // A .gcs name without the header is a native file that is not valid, never raw data.
  WriteFileAtomically(PathOf("fake.gcs"), std::vector<uint8_t>(2048, 0xFF));
  EXPECT_EQ(Run({"convert", PathOf("fake.gcs"), PathOf("x.bin")}), kExitBadFile);
  // The exception's own text names no file; RunCli puts the input's name before it.
  EXPECT_EQ(Err, "glyphorix-cli: " + PathOf("fake.gcs") + ": This is not a valid file\n");
  EXPECT_FALSE(fs::exists(PathOf("x.bin")));
  // An explicit --from overrides the name, which makes fake.gcs a usable raw input for the rows
  // below.
  EXPECT_EQ(Run({"convert", PathOf("fake.gcs"), PathOf("x.bin"), "--from", "raw"}), kExitOk);

  // The temporary stream closes at the end of this statement, so the file is complete before the
  // command reads it.
  std::ofstream(PathOf("text.bmp")) << "no picture";
  // Usage errors are found before the work starts: --offset on fake.gcs gives 2, not 1, because
  // the name already makes it native and the option is refused before the bad header is read.
  const struct {
    std::vector<std::string> args;
    int code;
    // Text the message must contain: the file at fault for exit code 1, the option or wrong word
    // for 2.
    std::string named;
  } cases[] = {
      {{"convert", PathOf("text.bmp"), PathOf("y.gcs")}, kExitBadFile, PathOf("text.bmp")},
      {{"convert", PathOf("missing.prg"), PathOf("y.gcs")}, kExitBadFile, PathOf("missing.prg")},
      {{"info", PathOf("missing.bin")}, kExitBadFile, PathOf("missing.bin")},
      {{"convert", PathOf("fake.gcs"), PathOf("none/y.bin"), "--from", "raw"},
       kExitBadFile,
       PathOf("none/y.bin")},
      {{"convert", PathOf("fake.gcs"), PathOf("none/y.bmp"), "--from", "raw"},
       kExitBadFile,
       PathOf("none/y.bmp")},
      {{"convert", PathOf("fake.gcs"), PathOf("y.bmp"), "--offset", "4"}, kExitUsage, "--offset"},
      {{"convert", PathOf("fake.gcs"), PathOf("y.bin"), "--from", "raw", "--dither"},
       kExitUsage,
       "--dither"},
      {{"convert", PathOf("fake.gcs"), PathOf("y.bin"), "--start", "1"}, kExitUsage, "--start"},
      {{"convert", PathOf("fake.gcs"), PathOf("y.bmp"), "--normalize"}, kExitUsage, "--normalize"},
      {{"convert", PathOf("fake.gcs"), "--from", "raw"}, kExitUsage, "IN and OUT"},
      {{"convert", PathOf("fake.gcs"), PathOf("y"), "--to", "zip"}, kExitUsage, "'zip'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), c.code) << c.args[1];
    EXPECT_NE(Err.find(c.named), std::string::npos) << Err;
  }
}

TEST_F(CliConvertTest, TheBuiltProgramConvertsAndReports) {
  const std::string exe = std::string(GLYPHORIX_BIN_DIR) + "/glyphorix-cli";
  ASSERT_TRUE(fs::exists(exe)) << exe;
  const std::string font = MakeFont("font.64c");
  // Takes away the display settings, so the conversions, the bitmap included, have to work without
  // a screen.
  const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= ";
  const std::string convert =
      env + exe + " convert '" + font + "' '" + PathOf("font.gcs") + "' >/dev/null 2>&1";
  // std::system returns a wait status, not the exit code; WEXITSTATUS takes the code out of it.
  ASSERT_EQ(WEXITSTATUS(std::system(convert.c_str())), 0);
  const std::string bmp =
      env + exe + " convert '" + PathOf("font.gcs") + "' '" + PathOf("out.bmp") + "' 2>&1";
  ASSERT_EQ(WEXITSTATUS(std::system(bmp.c_str())), 0);
  // 32 characters of 8 pixels in a row.
  EXPECT_EQ(ReadBitmapFile(PathOf("out.bmp")).Width, 256);
  const std::string info =
      exe + " info '" + PathOf("font.gcs") + "' > '" + PathOf("info.txt") + "'";
  // std::system gives back only a status, so the printed text goes through a file.
  ASSERT_EQ(WEXITSTATUS(std::system(info.c_str())), 0);
  std::ifstream text(PathOf("info.txt"));
  const std::string printed(std::istreambuf_iterator<char>(text), {});
  EXPECT_NE(printed.find("format: gcs 0.1\n"), std::string::npos) << printed;
  // Characters 32..63 repeat 0..31 (the byte pattern wraps), 64..255 are all empty.
  EXPECT_NE(printed.find("distinct-chars: 33\n"), std::string::npos) << printed;
  const std::string bad =
      exe + " convert '" + PathOf("nothing.prg") + "' '" + PathOf("o.gcs") + "' >/dev/null 2>&1";
  // The code RunCli returns has to reach the shell as the program's own exit code.
  EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), kExitBadFile);
}

}  // namespace
