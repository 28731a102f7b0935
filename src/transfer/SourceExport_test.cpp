// The source export checked by the tools it is written for: each assembler and the C compiler
// turns it into exactly the raw export's bytes. The tools come from PATH (scripts/bootstrap
// installs them); a missing one skips its test and says so.
#include "transfer/SourceExport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testing/FileTest.h"
#include "transfer/CharsetExport.h"

namespace {

// Characters that repeat (so normalizing moves them), every color RAM value and line colors
// that differ per slot and row; multicolor and 2x2, so the header has something to say.
void FillDocument(TCharsetDocument& doc) {
  TCharsetBytes bytes{};
  for (int c = 0; c < 256; ++c)
    for (int k = 0; k < 8; ++k) bytes[size_t(8 * c + k)] = uint8_t((c % 45) * 7 + k * 31);
  doc.UnpackCharset(bytes);
  for (int i = 0; i < kCellCount; ++i) doc.ColorRAM[size_t(i)] = uint8_t((i * 5) % 16);
  for (int slot = 0; slot < kLineColorSlots; ++slot)
    for (int row = 0; row < kDisplayHeight; ++row)
      doc.LineColors[size_t(slot)][size_t(row)] = uint8_t((slot * 3 + row) % 16);
  doc.Multicolor = true;
  doc.SetViewMode(csvm2x2);
  doc.GlobalBackgroundColor = 6;
  doc.GlobalColor1 = 14;
  doc.GlobalColor2 = 9;
  doc.PaintColor = 5;
}

// Every combination of the four export options.
std::vector<TExportOptions> AllOptionSets(TExportFormat format) {
  std::vector<TExportOptions> sets;
  for (int bits = 0; bits < 16; ++bits) {
    TExportOptions o;
    o.Format = format;
    o.Normalize = bits & 1;
    o.ScreenData = bits & 2;
    o.ColorRAM = bits & 4;
    o.LineColors = bits & 8;
    sets.push_back(o);
  }
  return sets;
}

std::string Describe(const TExportOptions& o) {
  return std::string("normalize ") + (o.Normalize ? "1" : "0") + ", screen " +
         (o.ScreenData ? "1" : "0") + ", colors " + (o.ColorRAM ? "1" : "0") + ", lines " +
         (o.LineColors ? "1" : "0") + ", segment " + o.Segment;
}

class SourceExportTest : public TFileTest {
 protected:
  void SetUp() override {
    TFileTest::SetUp();
    FillDocument(Doc);
  }

  static bool HasTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
  }

  // Runs a shell command in the test's folder; its output goes to Log.
  bool Sh(const std::string& command) {
    const std::string full = "cd '" + Dir.string() + "' && ( " + command + " ) > log.txt 2>&1";
    const int status = std::system(full.c_str());
    std::ifstream in(PathOf("log.txt"));
    Log.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(PathOf(name), std::ios::binary) << text;
  }

  // For every option set: the source written to `sourceName`, `build` run, and out.bin compared
  // with the raw export of the same options.
  void ExpectBuildsToRawBytes(TExportFormat format, const std::string& sourceName,
                              const std::function<std::string(const TExportOptions&)>& build,
                              std::vector<TExportOptions> sets = {}) {
    if (sets.empty()) sets = AllOptionSets(format);
    for (const TExportOptions& o : sets) {
      WriteText(sourceName, BuildSourceExport(Doc, o));
      std::filesystem::remove(PathOf("out.bin"));
      ASSERT_TRUE(Sh(build(o))) << Describe(o) << "\n" << Log;
      TExportOptions raw = o;
      raw.Format = efRaw;
      EXPECT_EQ(ReadAll(PathOf("out.bin")), BuildCharsetExport(Doc, raw)) << Describe(o);
    }
  }

  TCharsetDocument Doc;
  std::string Log;
};

TEST_F(SourceExportTest, AcmeAssemblesItToTheRawBytes) {
  if (!HasTool("acme")) GTEST_SKIP() << "acme is not on PATH (scripts/bootstrap installs it)";
  // The source sets no origin: the including program does; here the command line.
  ExpectBuildsToRawBytes(efAcme, "font.a", [](const TExportOptions&) {
    return "acme -f plain --setpc 16384 -o out.bin font.a";
  });
}

TEST_F(SourceExportTest, Tass64AssemblesItToTheRawBytes) {
  if (!HasTool("64tass")) GTEST_SKIP() << "64tass is not on PATH (scripts/bootstrap installs it)";
  ExpectBuildsToRawBytes(ef64tass, "font.s", [](const TExportOptions&) {
    return "64tass -q --nostart -Wall -o out.bin font.s";
  });
}

TEST_F(SourceExportTest, Ca65AndLd65LinkItToTheRawBytesInItsSegment) {
  if (!HasTool("ca65") || !HasTool("ld65"))
    GTEST_SKIP() << "ca65/ld65 are not on PATH (scripts/bootstrap installs cc65)";
  std::vector<TExportOptions> sets = AllOptionSets(efCa65);
  // Half of them in a segment of their own; the linker configuration names only that segment,
  // so data left in any other one would not link.
  for (size_t i = 0; i < sets.size(); i += 2) sets[i].Segment = "CHARDATA";
  ExpectBuildsToRawBytes(
      efCa65, "font.s",
      [this](const TExportOptions& o) {
        WriteText("link.cfg",
                  "MEMORY { MAIN: start = $4000, size = $C000, file = %O; }\n"
                  "SEGMENTS { " +
                      o.Segment + ": load = MAIN, type = ro; }\n");
        return std::string("ca65 -o font.o font.s && ld65 -C link.cfg -o out.bin font.o");
      },
      sets);
}

TEST_F(SourceExportTest, GccCompilesArraysHoldingTheRawBytes) {
  if (!HasTool("gcc")) GTEST_SKIP() << "gcc is not on PATH";
  ExpectBuildsToRawBytes(efC, "font.c", [this](const TExportOptions& o) {
    // A program that writes each array whole, in the order of the export.
    std::string main =
        "#include <stdio.h>\n#include \"font.c\"\nint main(void) {\n"
        "  FILE* f = fopen(\"out.bin\", \"wb\");\n";
    for (const TExportBlock& block : BuildExportBlocks(Doc, o))
      main += "  fwrite(" + std::string(block.Label) + ", 1, sizeof " + block.Label + ", f);\n";
    main += "  return fclose(f) != 0;\n}\n";
    WriteText("main.c", main);
    return std::string("gcc -std=c99 -Wall -Wextra -Werror -o dump main.c && ./dump");
  });
}

// KickAssembler is not packaged, so its source is read back here: "//" comments only, the
// labels in order, and the ".byte" lines holding the raw bytes.
TEST_F(SourceExportTest, KickAssemblerSourceHasItsShapeAndTheRawBytes) {
  for (const TExportOptions& o : AllOptionSets(efKickAss)) {
    std::istringstream text(BuildSourceExport(Doc, o));
    std::vector<uint8_t> bytes;
    std::vector<std::string> labels;
    const std::regex label(R"(^([a-z]+):$)");
    const std::regex data(R"(^  \.byte ((?:\$[0-9a-f]{2}, ){7}\$[0-9a-f]{2})  // .+$)");
    std::smatch m;
    for (std::string line; std::getline(text, line);) {
      EXPECT_EQ(line.find(';'), std::string::npos) << line;
      if (line.empty() || line.rfind("// ", 0) == 0) continue;
      if (std::regex_match(line, m, label)) {
        labels.push_back(m[1]);
      } else if (std::regex_match(line, m, data)) {
        const std::string list = m[1];
        for (size_t at = 1; at < list.size(); at += 5)
          bytes.push_back(uint8_t(std::stoi(list.substr(at, 2), nullptr, 16)));
      } else {
        ADD_FAILURE() << "unexpected line: " << line;
      }
    }
    std::vector<std::string> expectedLabels;
    for (const TExportBlock& block : BuildExportBlocks(Doc, o))
      expectedLabels.push_back(block.Label);
    EXPECT_EQ(labels, expectedLabels) << Describe(o);
    TExportOptions raw = o;
    raw.Format = efRaw;
    EXPECT_EQ(bytes, BuildCharsetExport(Doc, raw)) << Describe(o);
  }
}

TEST_F(SourceExportTest, HeaderAndLineCommentsSayWhatTheDataAre) {
  TExportOptions o;
  o.ScreenData = o.ColorRAM = o.LineColors = true;
  const struct {
    TExportFormat format;
    const char* comment;      // how a header line starts
    const char* character65;  // the line of character $41's bytes ends so
  } cases[] = {
      {efAcme, "; ", "; char $41"},    {ef64tass, "; ", "; char $41"},
      {efCa65, "; ", "; char $41"},    {efKickAss, "// ", "// char $41"},
      {efC, "/* ", "/* char 0x41 */"},
  };
  for (const auto& c : cases) {
    o.Format = c.format;
    const std::string text = BuildSourceExport(Doc, o);
    const std::string h = c.comment;
    for (const std::string& expected :
         {h + "mode: multicolor", h + "view mode: 2x2",
          h + "slot colors: background (" + (c.format == efC ? "0x" : "$") + "d021) 6, " +
              (c.format == efC ? "0x" : "$") + "d022 14, " + (c.format == efC ? "0x" : "$") +
              "d023 9, paint 5"})
      EXPECT_NE(text.find("\n" + expected), std::string::npos) << c.comment << expected;
    // Character $41 is character 65 % 45 = 20: bytes 20 * 7 + k * 31.
    const std::string hex = c.format == efC ? "0x" : "$";
    const size_t line = text.find(c.character65);
    ASSERT_NE(line, std::string::npos) << text.substr(0, 400);
    const size_t start = text.rfind('\n', line) + 1;
    EXPECT_NE(text.substr(start, line - start).find(hex + "8c, " + hex + "ab"), std::string::npos)
        << text.substr(start, line - start);
    EXPECT_NE(text.find("row 7, columns 24-31"), std::string::npos);
    EXPECT_NE(text.find(hex + "d023, pixel rows 56-63"), std::string::npos);
  }
  o.Format = efCa65;
  EXPECT_NE(BuildSourceExport(Doc, o).find("\n.segment \"RODATA\"\n"), std::string::npos);
  o.Format = efC;
  const std::string c = BuildSourceExport(Doc, o);
  for (const char* array :
       {"const unsigned char charset[2048] = {", "const unsigned char screen[256]",
        "const unsigned char colors[256]", "const unsigned char linecolors[192]"})
    EXPECT_NE(c.find(array), std::string::npos) << array;
}

// The prefix goes before every label in every language; ca65 also exports each label under the
// name cc65 gives the C identifier.
TEST_F(SourceExportTest, LabelPrefixStandsBeforeEveryLabel) {
  TExportOptions o;
  o.ScreenData = o.ColorRAM = o.LineColors = true;
  o.LabelPrefix = "f2_";
  const struct {
    TExportFormat format;
    std::vector<std::string> lines;
  } cases[] = {
      {efAcme, {"\nf2_charset\n", "\nf2_screen\n", "\nf2_colors\n", "\nf2_linecolors\n"}},
      {ef64tass, {"\nf2_charset\n", "\nf2_linecolors\n"}},
      {efKickAss, {"\nf2_charset:\n", "\nf2_linecolors:\n"}},
      {efC, {"const unsigned char f2_charset[2048]", "const unsigned char f2_linecolors[192]"}},
      {efCa65,
       {".export f2_charset, _f2_charset, f2_screen, _f2_screen, f2_colors, _f2_colors, "
        "f2_linecolors, _f2_linecolors\n",
        "\nf2_charset:\n_f2_charset:\n  .byte ", "\nf2_linecolors:\n_f2_linecolors:\n  .byte "}},
  };
  for (const auto& c : cases) {
    o.Format = c.format;
    const std::string text = BuildSourceExport(Doc, o);
    for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << line;
    for (const char* bare : {"\ncharset", "\nscreen", " charset[", "\n_charset"})
      EXPECT_EQ(text.find(bare), std::string::npos) << bare;
  }
}

TEST_F(SourceExportTest, ExportCharsetWritesTheSourceForASourceFormat) {
  TExportOptions o;
  o.Format = efCa65;
  o.Segment = "FONT";
  Doc.SetModified();
  ExportCharset(Doc, PathOf("font.s"), o);
  const std::vector<uint8_t> written = ReadAll(PathOf("font.s"));
  EXPECT_EQ(std::string(written.begin(), written.end()), BuildSourceExport(Doc, o));
  EXPECT_FALSE(Doc.Modified());
  // Positions 0 and 1 of the dialog's list are the binary formats they always were.
  EXPECT_STREQ(kExportFormatCaptions[efPRG], "PRG");
  EXPECT_STREQ(kExportFormatCaptions[efRaw], "Raw Data");
  EXPECT_FALSE(IsSourceExport(efPRG));
  EXPECT_FALSE(IsSourceExport(efRaw));
}

}  // namespace
