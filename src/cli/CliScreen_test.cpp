// glyphorix-cli's screen parts: info, the screen codes and color RAM in every data format
// (assembled by the real assemblers where they are installed), the screen's picture and the
// screen viewer run under sim65.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "cli/CliTestSupport_test.h"
#include "document/ScreenEdit.h"
#include "render/ScreenRender.h"
#include "testing/VicModel.h"
#include "transfer/PngFile.h"
#include "transfer/ScreenExport.h"
#include "transfer/ScreenViewer.h"

namespace {

class CliScreenTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    // SetBit takes pixel coordinates in a sheet of 32 characters a row, so character 33 starts at
    // (8, 8). The pattern depends on c only through c * 7 % 5, so characters five codes apart,
    // such as 0 and 5, are drawn alike.
    for (int c = 0; c < 256; ++c)
      for (int py = 0; py < 8; ++py)
        for (int px = 0; px < 8; ++px)
          Doc.SetBit(8 * (c % 32) + px, 8 * (c / 32) + py, ((c * 7 + py * 3 + px) % 5) == 0);
    Doc.Multicolor = true;
    // The three colors here and the border color 4 below all differ, so a register or pixel that
    // takes the wrong one of them shows up in the comparisons.
    Doc.GlobalBackgroundColor = 6;
    Doc.GlobalColor1 = 2;
    Doc.GlobalColor2 = 9;
    NewScreen(Doc, 41, 26);
    // Codes wrap at 256: cell (40, 0) gets 280 - 256 = 24. Colors are masked to 0 to 15, the range
    // of a color RAM nibble.
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 41; ++x)
        Doc.Screen->At(x, y) = {uint8_t(x * 7 + y * 13), uint8_t((x + 3 * y) & 15)};
    Doc.Screen->Border = 4;
    Doc.SaveToFile(PathOf("s.gcs"));
    TCharsetDocument plain;
    plain.SaveToFile(PathOf("p.gcs"));
  }
  // The expected raw bytes of either part, in the order in which Cells() yields the cells.
  std::vector<uint8_t> Part(bool colors) const {
    std::vector<uint8_t> bytes;
    for (const TScreenCell& c : Doc.Screen->Cells()) bytes.push_back(colors ? c.Color : c.Code);
    return bytes;
  }
  static bool HasTools(const std::string& names) {
    return std::system(
               ("for t in " + names + "; do command -v $t; done >/dev/null 2>&1").c_str()) == 0;
  }
  // Runs the command inside the test's directory and keeps its output in Log for failure messages.
  // The parentheses make the redirection cover a whole chain of commands, while a redirection
  // inside, such as `> out.bin`, still takes precedence. WIFEXITED comes first because WEXITSTATUS
  // has a meaning only after a normal exit.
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
  // Runs a screen viewer in sim65: the harness puts it at $0801, turns its endless stay into a
  // return, calls it and writes out the screen, the color RAM, the set, $D016, $D018,
  // $D020..$D024 and $D011 as it left them.
  std::vector<uint8_t> RunViewer(const std::vector<uint8_t>& viewer, int stayOffset) {
    // The viewer travels inside the harness as a C array, so sim65 has just one program to load.
    std::string array = "static const unsigned char viewer[] = {";
    for (uint8_t b : viewer) array += std::to_string(b) + ",";
    array += "};\n";
    // viewer + 2 skips the PRG load address, so file byte n lands at $07FF + n, which is why
    // stayOffset, an offset in the file, is added to 0x07FF. 0x60 is the 6502's RTS. The writes
    // fix the layout that the tests index: screen at 0, color RAM at 1000, set at 2000, $D016 at
    // 4048, $D018 at 4049, $D020 to $D024 at 4050 to 4054 and $D011 at 4055. Changing their order
    // or sizes means changing those indexes.
    WriteText("main.c", "#include <string.h>\n#include <unistd.h>\n" + array +
                            "int main(void) {\n"
                            "  memcpy((void*)0x0801, viewer + 2, sizeof viewer - 2);\n"
                            "  *(unsigned char*)(0x07FF + " +
                            std::to_string(stayOffset) +
                            ") = 0x60;\n"
                            "  ((void (*)(void))0x080D)();\n"
                            "  write(1, (void*)0x0400, 1000);\n"
                            "  write(1, (void*)0xD800, 1000);\n"
                            "  write(1, (void*)0x3800, 2048);\n"
                            "  write(1, (void*)0xD016, 1);\n"
                            "  write(1, (void*)0xD018, 1);\n"
                            "  write(1, (void*)0xD020, 5);\n"
                            "  write(1, (void*)0xD011, 1);\n"
                            "  return 0;\n"
                            "}\n");
    // The harness itself lives above $4000, out of the way of everything the viewer writes.
    WriteText(
        "high.cfg",
        "SYMBOLS { __EXEHDR__: type = import; __STACKSIZE__: type = weak, value = $0800; }\n"
        "MEMORY { ZP: file = \"\", start = $0000, size = $0100;\n"
        "  HEADER: file = %O, start = $0000, size = $000C;\n"
        "  MAIN: file = %O, define = yes, start = $4000, size = $B000; }\n"
        "SEGMENTS { ZEROPAGE: load = ZP, type = zp; EXEHDR: load = HEADER, type = ro;\n"
        "  STARTUP: load = MAIN, type = ro; LOWCODE: load = MAIN, type = ro, optional = yes;\n"
        "  ONCE: load = MAIN, type = ro, optional = yes; CODE: load = MAIN, type = ro;\n"
        "  RODATA: load = MAIN, type = ro; DATA: load = MAIN, type = rw;\n"
        "  BSS: load = MAIN, type = bss, define = yes; }\n"
        "FEATURES { CONDES: type = constructor, label = __CONSTRUCTOR_TABLE__,\n"
        "  count = __CONSTRUCTOR_COUNT__, segment = ONCE;\n"
        "  CONDES: type = destructor, label = __DESTRUCTOR_TABLE__,\n"
        "  count = __DESTRUCTOR_COUNT__, segment = RODATA;\n"
        "  CONDES: type = interruptor, label = __INTERRUPTOR_TABLE__,\n"
        "  count = __INTERRUPTOR_COUNT__, segment = RODATA, import = __CALLIRQ__; }\n");
    // EXPECT is used because the ASSERT macros need a function returning void. After a failed
    // build the method therefore goes on, and the callers' size check stops the test.
    EXPECT_TRUE(Sh("cl65 -t sim6502 -C high.cfg -o main.prg main.c")) << Log;
    // The timeout ends a viewer that never returns, for instance when the patched byte was not its
    // endless stay.
    EXPECT_TRUE(Sh("timeout 60 sim65 main.prg > out.bin")) << Log;
    return ReadAll(PathOf("out.bin"));
  }
  TCharsetDocument Doc;
  std::string Log;
};

TEST_F(CliScreenTest, InfoNamesTheScreenSize) {
  ASSERT_EQ(Run({"info", PathOf("s.gcs")}), kExitOk) << Err;
  // The leading newline ties the match to the start of a line.
  EXPECT_NE(Out.find("\nscreen: 41 x 26\n"), std::string::npos) << Out;
  ASSERT_EQ(Run({"info", PathOf("p.gcs")}), kExitOk) << Err;
  EXPECT_NE(Out.find("\nscreen: none\n"), std::string::npos) << Out;
}

TEST_F(CliScreenTest, BothPartsAsRawPrgAndP00) {
  for (bool colors : {false, true}) {
    const std::string part = colors ? "screen-colors" : "screen";
    SCOPED_TRACE(part);
    // With - as OUT the bytes arrive in Out, and as there is no file extension --to names the
    // format.
    ASSERT_EQ(Run({"convert", PathOf("s.gcs"), "-", "--to", "raw", "--part", part}), kExitOk)
        << Err;
    EXPECT_TRUE(std::vector<uint8_t>(Out.begin(), Out.end()) == Part(colors));
    ASSERT_EQ(Run({"convert", PathOf("s.gcs"), PathOf("x.prg"), "--part", part}), kExitOk) << Err;
    // The load address comes low byte first: 00 04 is $0400, the address used when --start is not
    // given.
    std::vector<uint8_t> prg = {0x00, 0x04};
    const std::vector<uint8_t> data = Part(colors);
    prg.insert(prg.end(), data.begin(), data.end());
    EXPECT_TRUE(ReadAll(PathOf("x.prg")) == prg);
    ASSERT_EQ(Run({"convert", PathOf("s.gcs"), PathOf("x.p00"), "--part", part, "--start",
                   "$c000"}),
              kExitOk)
        << Err;
    const std::vector<uint8_t> p00 = ReadAll(PathOf("x.p00"));
    // A P00 file has a 26-byte header before the PRG, so the load address $C000 is at bytes 26 and
    // 27, again low byte first. With 41 * 26 = 1066 data bytes the file is 1094 long.
    ASSERT_EQ(p00.size(), 26 + 2 + data.size());
    EXPECT_EQ(p00[26], 0x00);
    EXPECT_EQ(p00[27], 0xC0);
  }
}

TEST_F(CliScreenTest, WhatAPartCannotTakeIsAUsageError) {
  // Messages are matched as parts of Err. The first one stops after the colon because the input's
  // path, which varies with the test's directory, follows there.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"convert", "p.gcs", "x.bin", "--part", "screen"}, "--part screen: "},
      {{"convert", "s.gcs", "x.png", "--part", "screen-colors"},
       "--part screen-colors writes raw, prg, p00 or source output, not png"},
      {{"convert", "s.gcs", "x.gcs", "--part", "screen"},
       "--part screen writes raw, prg, p00, source, png, bmp or viewer output, not gcs"},
      {{"convert", "s.gcs", "x.png", "--border"},
       "--border applies only to png and bmp output of --part screen"},
      {{"convert", "s.gcs", "x.bin", "--part", "screen", "--normalize"}, "do not apply"},
      {{"convert", "s.gcs", "x.bin", "--part", "frame"}, "screen, screen-colors)"},
      {{"info", "s.gcs", "--part", "screen"}, "info takes input options only"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // The rows hold bare file names, which become paths here. The third argument is converted only
    // if it contains a dot, so that --part in the info row stays an option.
    args[1] = PathOf(args[1]);
    if (args.size() > 2 && args[2].find('.') != std::string::npos) args[2] = PathOf(args[2]);
    EXPECT_EQ(Run(args), kExitUsage) << c.message;
    EXPECT_NE(Err.find(c.message), std::string::npos) << Err;
  }
  // Three of the rows name x.bin as output, and none of them may have created it.
  EXPECT_FALSE(std::filesystem::exists(PathOf("x.bin")));
}

// The picture is the VIC-II's, pixel for pixel, with the border around it when asked for.
TEST_F(CliScreenTest, ThePictureShowsWhatTheVicShowsInsideTheBorder) {
  ASSERT_EQ(Run({"convert", PathOf("s.gcs"), PathOf("s.png"), "--part", "screen", "--border"}),
            kExitOk)
      << Err;
  const TRgbImage picture = ReadPngCorner(PathOf("s.png"), 4096, 4096);
  const int m = kScreenBorderPixels;
  // 41 and 26 cells of 8 pixels make 328 x 208, plus the border on both sides of each dimension.
  ASSERT_EQ(picture.Width, 41 * 8 + 2 * m);
  ASSERT_EQ(picture.Height, 26 * 8 + 2 * m);
  const TCharsetBytes set = Doc.PackCharset();
  const std::vector<uint8_t> codes = Part(false), colors = Part(true);
  // Differences are counted, so a broken picture gives one failure and not one for each pixel.
  int wrong = 0;
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) {
      // Subtracting m turns a picture position into a screen position, which is valid only inside
      // the border. Outside, VicScreenPixel is not called and the expected index is 4, the border
      // color from SetUp. The 6, 2 and 9 passed to it are SetUp's background and its two shared
      // colors.
      const bool inside = x >= m && y >= m && x < picture.Width - m && y < picture.Height - m;
      const uint8_t index = inside ? VicScreenPixel(set.data(), codes.data(), colors.data(), 41,
                                                    true, {6, 2, 9}, x - m, y - m)
                                   : 4;
      wrong += picture.At(x, y) != PaletteColor(index);
    }
  EXPECT_EQ(wrong, 0);
  ASSERT_EQ(Run({"convert", PathOf("s.gcs"), PathOf("s.bmp"), "--part", "screen"}), kExitOk)
      << Err;
  const std::vector<uint8_t> bmp = ReadAll(PathOf("s.bmp"));
  ASSERT_GT(bmp.size(), 26u);
  // Bytes 18 and 19 are the low half of a BMP's little-endian width: 328 is stored as 48 01 in
  // hexadecimal. The size check above keeps these reads within the file.
  EXPECT_EQ(bmp[18] | bmp[19] << 8, 41 * 8) << "no border unless asked for";
}

// The source of each assembler assembles to the raw bytes, under labels of the screen's own.
TEST_F(CliScreenTest, SourceOfEachAssemblerEqualsTheRawBytes) {
  // Each build places the codes and then the colors from $4000 on in one plain binary. acme and
  // 64tass include both sources in a main file and append the address of screencodes; ca65
  // assembles them separately and ld65 joins them in the order c.o, k.o. The doubled percent sign
  // in the ca65 row is for the shell's printf, which leaves the %O that ld65 replaces with the
  // output name.
  const struct {
    const char* to;
    const char* ext;
    const char* tools;
    const char* build;
  } cases[] = {
      {"acme", ".a", "acme",
       "printf '* = $4000\\n!source \"c.a\"\\n!source \"k.a\"\\n!word screencodes\\n' > main.a && "
       "acme -f plain -o out.bin main.a"},
      {"64tass", ".s", "64tass",
       "printf '* = $4000\\n.include \"c.s\"\\n.include \"k.s\"\\n.word screencodes\\n' > main.s "
       "&& 64tass -q --nostart -Wall -o out.bin main.s"},
      {"ca65", ".s", "ca65 ld65",
       "printf 'MEMORY { M: start = $4000, size = $4000, file = %%O; }\\nSEGMENTS { RODATA: load "
       "= M, type = ro; }\\n' > link.cfg && ca65 -o c.o c.s && ca65 -o k.o k.s && ld65 -C "
       "link.cfg -o out.bin c.o k.o"},
  };
  int assembled = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    // A missing assembler skips only its own row. `assembled` counts the rows that ran, so the
    // test is reported as skipped only if none did.
    if (!HasTools(c.tools)) continue;
    ASSERT_EQ(Run({"convert", PathOf("s.gcs"), PathOf(std::string("c") + c.ext), "--to", c.to,
                   "--part", "screen"}),
              kExitOk)
        << Err;
    ASSERT_EQ(Run({"convert", PathOf("s.gcs"), PathOf(std::string("k") + c.ext), "--to", c.to,
                   "--part", "screen-colors"}),
              kExitOk)
        << Err;
    ASSERT_TRUE(Sh(c.build)) << Log;
    std::vector<uint8_t> expected = Part(false);
    const std::vector<uint8_t> colors = Part(true);
    expected.insert(expected.end(), colors.begin(), colors.end());
    // The ca65 build appends no address. For the other two, the codes come first at $4000, so the
    // word ends the file as 00 40.
    if (std::string(c.to) != "ca65") {
      expected.push_back(0x00);  // the address of screencodes: the label is the screen's own
      expected.push_back(0x40);
    }
    EXPECT_TRUE(ReadAll(PathOf("out.bin")) == expected);
    ++assembled;
  }
  if (!assembled) GTEST_SKIP() << "no assembler on PATH (scripts/bootstrap installs them)";
}

// The viewer runs in sim65 and leaves the screen, its colors and the registers as exported.
TEST_F(CliScreenTest, TheScreenViewerLeavesTheScreenItsColorsAndTheRegistersInMemory) {
  if (!HasTools("cl65 sim65"))
    GTEST_SKIP() << "cl65/sim65 are not on PATH (scripts/bootstrap installs cc65)";
  ASSERT_EQ(Run({"convert", PathOf("s.gcs"), PathOf("v.prg"), "--to", "viewer", "--part",
                 "screen"}),
            kExitOk)
      << Err;
  const std::vector<uint8_t> viewer = ReadAll(PathOf("v.prg"));
  // This document is not in ECM, so the viewer has its basic size without the ECM tail, and the
  // constant stay offset applies.
  ASSERT_EQ(viewer.size(), size_t(kScreenViewerSize));
  const std::vector<uint8_t> out = RunViewer(viewer, kScreenViewerStayOffset);
  ASSERT_EQ(out.size(), 1000u + 1000u + 2048u + 1 + 1 + 5 + 1) << Log;
  int wrongCodes = 0, wrongColors = 0;
  // The simulated screen is 40 cells wide and the document's is 41, so the two sides are indexed
  // differently. A viewer that did not skip the 41st column would be one cell off in row 1 and two
  // in row 2.
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 40; ++x) {
      wrongCodes += out[size_t(40 * y + x)] != Doc.Screen->At(x, y).Code;
      wrongColors += out[size_t(1000 + 40 * y + x)] != Doc.Screen->At(x, y).Color;
    }
  EXPECT_EQ(wrongCodes, 0) << "the top-left 40 x 25 of the screen at $0400";
  EXPECT_EQ(wrongColors, 0) << "their color RAM at $D800";
  const TCharsetBytes set = Doc.PackCharset();
  EXPECT_TRUE(std::equal(set.begin(), set.end(), out.begin() + 2000)) << "the set at $3800";
  // Bit 4 of $D016 is the VIC-II's multicolor switch.
  EXPECT_EQ(out[4048] & 0x10, 0x10) << "multicolor on";
  // The high nibble 1 puts the screen at 1 * $0400. Bits 1 to 3 of the low nibble $E are 7, which
  // puts the characters at 7 * $0800 = $3800.
  EXPECT_EQ(out[4049], 0x1E) << "$D018: screen $0400, characters $3800";
  // The range stops before 4054, so it compares the border and $D021 to $D023 and leaves out
  // $D024, which matters only in ECM.
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 4050, out.begin() + 4054),
            (std::vector<uint8_t>{4, 6, 2, 9}));
}

// In ECM the viewer turns multicolor off and ECM on, and sets all four backgrounds.
TEST_F(CliScreenTest, TheScreenViewerInEcmSetsTheModeAndFourBackgrounds) {
  if (!HasTools("cl65 sim65"))
    GTEST_SKIP() << "cl65/sim65 are not on PATH (scripts/bootstrap installs cc65)";
  // SetUp saved s.gcs with multicolor on, so the changed Doc goes to a file of its own. The 13
  // gives the fourth background a value that no other register here has.
  Doc.SetEcm(true);
  Doc.D024 = 13;
  Doc.SaveToFile(PathOf("e.gcs"));
  ASSERT_EQ(Run({"convert", PathOf("e.gcs"), PathOf("v.prg"), "--to", "viewer", "--part",
                 "screen"}),
            kExitOk)
      << Err;
  const std::vector<uint8_t> viewer = ReadAll(PathOf("v.prg"));
  // In ECM the viewer is longer by a tail, and the offset of its stay is asked of the document
  // instead of taken from the constant.
  ASSERT_EQ(viewer.size(), size_t(kScreenViewerSize + kScreenViewerEcmTailSize));
  const std::vector<uint8_t> out = RunViewer(viewer, ScreenViewerStayOffset(Doc));
  ASSERT_EQ(out.size(), 1000u + 1000u + 2048u + 1 + 1 + 5 + 1) << Log;
  // Codes are compared whole because in ECM their top two bits choose the background: code $C5
  // shows character 5 on the color in $D024. A viewer that dropped those bits would fail here.
  int wrong = 0;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 40; ++x)
      wrong += out[size_t(40 * y + x)] != Doc.Screen->At(x, y).Code ||
               out[size_t(1000 + 40 * y + x)] != Doc.Screen->At(x, y).Color;
  EXPECT_EQ(wrong, 0) << "screen codes (bank bits included) and color RAM as exported";
  EXPECT_EQ(out[4048] & 0x10, 0) << "multicolor off";
  EXPECT_EQ(out[4049], 0x1E);
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 4050, out.begin() + 4055),
            (std::vector<uint8_t>{4, 6, 2, 9, 13}))
      << "the border and $D021..$D024";
  EXPECT_EQ(out[4055] & 0x40, 0x40) << "$D011 bit 6: ECM on";
}

// The command line and the desktop's Export Screen dialog go through one builder: for every part
// and format the CLI's file holds exactly the bytes the dialog's options give.
TEST_F(CliScreenTest, TheCommandLineWritesWhatTheExportScreenDialogWrites) {
  using P = TScreenExportPart;
  // The data rows say png true, while ScreenPartBytes sets Png to false for them. Equal bytes
  // therefore also show that the flag has no effect on these parts.
  const struct {
    std::vector<std::string> args;
    P part;
    TExportFormat format;
    bool png, border;
  } cases[] = {
      {{"--to", "raw", "--part", "screen"}, P::Codes, efRaw, true, false},
      {{"--to", "prg", "--part", "screen-colors", "--start", "$d800"}, P::Colors, efPRG, true,
       false},
      {{"--to", "acme", "--part", "screen", "--label-prefix", "lv1_"}, P::Codes, efAcme, true,
       false},
      {{"--to", "kickass", "--part", "screen-colors"}, P::Colors, efKickAss, true, false},
      {{"--to", "ca65", "--part", "screen"}, P::Codes, efCa65, true, false},
      {{"--to", "64tass", "--part", "screen"}, P::Codes, ef64tass, true, false},
      {{"--to", "c", "--part", "screen-colors"}, P::Colors, efC, true, false},
      {{"--to", "png", "--part", "screen", "--border"}, P::Picture, efPRG, true, true},
      {{"--to", "bmp", "--part", "screen"}, P::Picture, efPRG, false, false},
      {{"--to", "viewer", "--part", "screen"}, P::Viewer, efPRG, true, false},
  };
  for (const auto& c : cases) {
    // This relies on every row starting with --to, a format, --part and a part, in that order;
    // further options come after them.
    SCOPED_TRACE(c.args[1] + " " + c.args[3]);
    // The output name is the same for all rows, so only --to tells the formats apart.
    // BuildScreenExport gets the same path below.
    std::vector<std::string> args = {"convert", PathOf("s.gcs"), PathOf("out.x")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_EQ(Run(args), kExitOk) << Err;
    TScreenExportOptions options;
    options.Part = c.part;
    options.Format = c.format;
    // The PRG row of the colors is the one that passes --start $d800. The other rows pass no
    // address and expect $0400, the colors as source included.
    options.StartAddress = c.format == efPRG && c.part == P::Colors ? 0xD800 : 0x0400;
    options.LabelPrefix = c.format == efAcme ? "lv1_" : "";
    options.Png = c.png;
    options.Border = c.border;
    EXPECT_TRUE(ReadAll(PathOf("out.x")) == BuildScreenExport(Doc, options, PathOf("out.x")));
  }
}

}  // namespace
