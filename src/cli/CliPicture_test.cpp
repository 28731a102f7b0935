// glyphorix-cli on pictures: PNG beside BMP, exact import, and names that say their format.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliTestSupport_test.h"
#include "document/FileIO.h"

namespace fs = std::filesystem;

namespace {

// The eight bytes that open a PNG file. Head reads eight bytes by default, so its result can be
// compared with this whole.
const std::vector<uint8_t> kPngSignature = {137, 'P', 'N', 'G', 13, 10, 26, 10};

class CliPictureTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    In = PathOf("font.bin");
    std::vector<uint8_t> font(2048);
    // Since 37 is odd and i / 8 adds the character number, the first bytes of the 256 characters
    // all differ: character 1 starts with 8 * 37 + 1 = 297, stored as 41. No two characters are
    // alike, so a mix-up of characters on the way through a picture shows in the comparison.
    for (size_t i = 0; i < font.size(); ++i) font[i] = uint8_t(i * 37 + i / 8);
    WriteAll(In, font);
  }
  std::vector<uint8_t> Head(const std::string& name, size_t n = 8) {
    return ReadFileBytes(PathOf(name), n);
  }
  static std::string Fixture(const std::string& name) {
    return (fs::path(GLYPHORIX_FIXTURES_DIR) / name).string();
  }
  std::string In;
};

TEST_F(CliPictureTest, OutputNamesTakeOnlyTheirFormat) {
  const struct {
    const char* out;
    std::vector<std::string> options;
    int exit;
    // An empty head marks a row that must be refused, so it has to go with kExitUsage; the loop
    // branches on the head, not on the exit code.
    std::vector<uint8_t> head;  // empty: not written
  } cases[] = {
      {"set.png", {}, kExitOk, kPngSignature},
      {"SET.PNG", {}, kExitOk, kPngSignature},
      {"set.bin", {"--to", "png"}, kExitOk, kPngSignature},
      {"set.bmp", {}, kExitOk, {'B', 'M'}},
      {"set.png", {"--to", "png"}, kExitOk, kPngSignature},
      {"set.prg", {"--to", "viewer"}, kExitOk, {0x01, 0x08}},
      {"set.png", {"--to", "raw"}, kExitUsage, {}},
      {"set.png", {"--to", "bmp"}, kExitUsage, {}},
      {"set.bmp", {"--to", "png"}, kExitUsage, {}},
      {"set.gcs", {"--to", "prg"}, kExitUsage, {}},
      {"set.prg", {"--to", "raw"}, kExitUsage, {}},
      {"set.prg", {"--to", "gcs"}, kExitUsage, {}},
      {"set.Gcs", {"--to", "acme"}, kExitUsage, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.out << " " << testing::PrintToString(c.options));
    // Several rows write the same name, and SET.PNG is set.png where file names ignore case. A
    // file left by an earlier row would break the check that a refused name writes nothing.
    fs::remove(PathOf(c.out));
    std::vector<std::string> args = {"convert", In, PathOf(c.out)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args), c.exit) << Err;
    if (c.head.empty()) {
      EXPECT_FALSE(fs::exists(PathOf(c.out)));
      EXPECT_NE(Err.find(PathOf(c.out) + " is named as "), std::string::npos) << Err;
      continue;
    }
    // Only as many bytes as the row lists are read: two for BMP, and two for the viewer, whose 01
    // 08 is the load address $0801 with its low byte first.
    EXPECT_EQ(Head(c.out, c.head.size()), c.head);
  }
  // A native file given a picture's name was the case that wrote 2048 raw bytes.
  ASSERT_EQ(Run({"convert", In, PathOf("set.gcs")}), kExitOk) << Err;
  ASSERT_EQ(Run({"convert", PathOf("set.gcs"), PathOf("from-gcs.png")}), kExitOk) << Err;
  EXPECT_EQ(Head("from-gcs.png"), kPngSignature);
  EXPECT_NE(fs::file_size(PathOf("from-gcs.png")), 2048u);
}

TEST_F(CliPictureTest, PngInputByExtensionOrFrom) {
  ASSERT_EQ(Run({"convert", In, PathOf("set.png"), "--view-mode", "2x2"}), kExitOk) << Err;
  ASSERT_EQ(Run({"convert", In, PathOf("set.bmp"), "--view-mode", "2x2"}), kExitOk) << Err;
  // The extension .dat names no format, so detection by name would take this copy as raw; only
  // --from png makes it a picture.
  fs::copy_file(PathOf("set.png"), PathOf("picture.dat"));
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"convert", PathOf("set.png"), PathOf("a.gcs")},
           {"convert", PathOf("picture.dat"), PathOf("b.gcs"), "--from", "png"},
           {"convert", PathOf("set.bmp"), PathOf("c.gcs")}}) {
    SCOPED_TRACE(args[1]);
    ASSERT_EQ(Run(args), kExitOk) << Err;
  }
  // All three are the same picture, the set as the display showed it.
  EXPECT_EQ(ReadAll(PathOf("a.gcs")), ReadAll(PathOf("b.gcs")));
  EXPECT_EQ(ReadAll(PathOf("a.gcs")), ReadAll(PathOf("c.gcs")));
  ASSERT_EQ(Run({"info", PathOf("set.png")}), kExitOk) << Err;
  EXPECT_NE(Out.find("format: png\n"), std::string::npos) << Out;

  // A named format is the format read.
  EXPECT_EQ(Run({"convert", PathOf("set.png"), PathOf("d.gcs"), "--from", "bmp"}), kExitBadFile);
  EXPECT_NE(Err.find("not a BMP picture"), std::string::npos) << Err;
  EXPECT_EQ(Run({"convert", PathOf("set.bmp"), PathOf("d.gcs"), "--from", "png"}), kExitBadFile);
  EXPECT_NE(Err.find("no PNG picture"), std::string::npos) << Err;
  EXPECT_EQ(Run({"convert", In, PathOf("d.gcs"), "--dither"}), kExitUsage);
}

// A hi-res set comes back bit for bit; the real multicolor set with its own colors comes back
// showing exactly what it showed, its slot colors as given. The project, colored per character,
// is shown under the C64 color RAM rule, so its picture comes back with the rule too.
TEST_F(CliPictureTest, ExportedPicturesImportBackExactly) {
  for (const char* picture : {"hires.png", "hires.bmp"}) {
    SCOPED_TRACE(picture);
    ASSERT_EQ(Run({"convert", In, PathOf("hires.gcs")}), kExitOk) << Err;
    ASSERT_EQ(Run({"convert", In, PathOf(picture)}), kExitOk) << Err;
    // Dithering is asked for on purpose: a picture whose colors can be met exactly must come
    // through it unchanged.
    ASSERT_EQ(Run({"convert", PathOf(picture), PathOf("back.gcs"), "--dither"}), kExitOk) << Err;
    EXPECT_EQ(ReadAll(PathOf("back.gcs")), ReadAll(PathOf("hires.gcs")));
  }

  const std::string project = Fixture("gyrorun_game_graphics10.ctm");
  // The skip leaves the test only here, after the hi-res half has run, so that half is checked
  // even without the project.
  if (!fs::exists(project)) GTEST_SKIP() << "fixture missing: " << project;
  // The slot colors are given on import, and info must report the same 0, 10 and 7 below.
  const std::vector<std::string> colors = {"--multicolor", "--c64-rule", "--background", "0",
                                           "--d022",       "10",         "--d023",       "7"};
  for (const char* picture : {"mc.png", "mc.bmp"}) {
    SCOPED_TRACE(picture);
    ASSERT_EQ(Run({"convert", project, PathOf(picture)}), kExitOk) << Err;
    std::vector<std::string> args = {"convert", PathOf(picture), PathOf("mc.gcs")};
    args.insert(args.end(), colors.begin(), colors.end());
    ASSERT_EQ(Run(args), kExitOk) << Err;
    // The set is drawn once more and the two pictures are compared, since the claim is about what
    // is shown, not about the bytes of the set.
    ASSERT_EQ(Run({"convert", PathOf("mc.gcs"), PathOf(std::string("again-") + picture)}), kExitOk)
        << Err;
    EXPECT_EQ(ReadAll(PathOf(std::string("again-") + picture)), ReadAll(PathOf(picture)));
    ASSERT_EQ(Run({"info", PathOf("mc.gcs")}), kExitOk) << Err;
    for (const char* line :
         {"multicolor: yes\n", "c64-rule: yes\n", "background: 0\n", "d022: 10\n", "d023: 7\n"})
      EXPECT_NE(Out.find(line), std::string::npos) << line << Out;
  }
}

}  // namespace
