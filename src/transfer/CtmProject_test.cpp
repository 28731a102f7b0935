/*
 * Checks the project reader against saved files and against damaged copies of them. One table
 * describes the projects and another the forms each was saved in, and every file found must parse
 * to the described content. A writer for version 9 turns a parsed version 8 project into bytes,
 * which must read back as the same project. The refusal tests change, cut or extend good files and
 * look at the message. Tests that need the saved files are skipped when these are absent.
 */
#include "transfer/CtmProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "document/FileIO.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCharPadDir = fs::path(GLYPHORIX_FIXTURES_DIR) / "charpad";

// An absent file gives an empty vector, which the tests take as a sign to skip or pass over it.
std::vector<uint8_t> Bytes(const std::string& name) {
  const fs::path path = kCharPadDir / name;
  if (!fs::exists(path)) return {};
  return ReadFileBytes(path.string(), 1 << 20);
}

TCtmProject Parse(const std::vector<uint8_t>& f) {
  return ParseCtmProject(f.data(), f.size(), "p.ctm");
}

// The same four characters in every file of one look.
const std::vector<uint8_t> kHiresImages = {
    0x00, 0x7E, 0x42, 0x00, 0x00, 0x42, 0x7E, 0x00, 0x00, 0x18, 0x18, 0x24, 0x24, 0x42, 0x42, 0x00,
    0x00, 0x7E, 0x42, 0x40, 0x40, 0x42, 0x7E, 0x00, 0x00, 0x66, 0x42, 0x42, 0x42, 0x42, 0x66, 0x00};
const std::vector<uint8_t> kMulticolorImages = {
    0x00, 0x7E, 0x42, 0x00, 0x00, 0x42, 0x7E, 0x00, 0x00, 0x28, 0x7E, 0x7E, 0x7E, 0x7E, 0x14, 0x00,
    0x00, 0x7E, 0x7E, 0x00, 0x00, 0x7E, 0x7E, 0x00, 0x00, 0x14, 0x7E, 0x7E, 0x7E, 0x7E, 0x28, 0x00};

// What one project holds, whatever version it was saved as. An empty vector means the feature is
// absent, and the test uses that: empty TileCells expects TilesOn to be false.
struct TFixturePart {
  std::string Look;  // "hi" or "mc"
  std::string Part;  // the name part after the look
  TCharPadColoring Coloring;
  std::vector<uint8_t> CharacterColors;  // only where the coloring is per character
  std::vector<uint16_t> TileCells;       // empty: no tiles
  std::vector<uint8_t> TileColors;       // only where the coloring is per tile
  std::vector<uint8_t> TileTags;         // as versions 6 and up keep them
  int MapWidth, MapHeight;
};

// Tile projects list 12 cells, which is 3 tiles of 2 x 2, row by row within each tile.
const TFixturePart kParts[] = {
    {"hi", "per-char-notiles", cpcPerCharacter, {6, 3, 2, 1}, {}, {}, {}, 40, 25},
    {"hi",
     "per-char-tiles",
     cpcPerCharacter,
     {6, 3, 2, 1},
     {0, 1, 0, 0, 3, 2, 0, 0, 0, 0, 0, 0},
     {},
     {0, 1, 2},
     20,
     12},
    {"hi",
     "per-tile",
     cpcPerTile,
     {},
     {0, 1, 0, 0, 3, 2, 0, 0, 0, 0, 0, 0},
     {1, 2, 6},
     {0, 0, 2},
     20,
     12},
    {"mc", "per-char-notiles", cpcPerCharacter, {6, 11, 10, 13}, {}, {}, {}, 40, 25},
    {"mc",
     "per-char-tiles",
     cpcPerCharacter,
     {6, 11, 10, 13},
     {0, 0, 0, 0, 0, 1, 0, 0, 3, 2, 0, 0},
     {},
     {0, 2, 4},
     20,
     12},
    {"mc",
     "per-tile",
     cpcPerTile,
     {},
     {0, 0, 0, 0, 0, 1, 0, 0, 3, 2, 0, 0},
     {6, 10, 13},
     {0, 0, 2},
     20,
     12},
};

// Every saved form of one project: the version suffixes the fixture names carry.
const struct {
  const char* Suffix;
  int Version;
  // Says what the hi-res files are; the test adds the multicolor exception when it compares.
  bool EarlyForm;  // for the multicolor files, "ctm8" is the early form too
} kForms[] = {
    {"ctm5", 5, false},     {"ctm6", 6, false}, {"ctm7", 7, false},
    {"ctm8-beta", 8, true}, {"ctm8", 8, false}, {"ctm82", kCtmVersion82, false},
};

TEST(CtmFixtures, EveryVersionOfOneProjectReadsTheSame) {
  if (!fs::exists(kCharPadDir)) GTEST_SKIP() << "fixture missing: " << kCharPadDir;
  int read = 0;
  for (const TFixturePart& part : kParts) {
    // Starts afresh for each project, because maps are compared between versions of one project
    // and not between projects.
    std::vector<uint16_t> map;  // of the first version read, for the others to equal
    for (const auto& form : kForms) {
      const std::string name = "text-" + part.Look + "-" + part.Part + "-" + form.Suffix + ".ctm";
      SCOPED_TRACE(name);
      const std::vector<uint8_t> f = Bytes(name);
      if (f.empty()) continue;  // the multicolor set has no 8.2 or separate early 8 files
      ++read;
      const TCtmProject p = Parse(f);
      EXPECT_EQ(p.Version, form.Version);
      // The multicolor project's "ctm8" file has the 15-byte header, so the detection must find it
      // without any hint from the name.
      EXPECT_EQ(p.EarlyForm, form.EarlyForm || (part.Look == "mc" && form.Version == 8));
      EXPECT_EQ(p.Mode, part.Look == "hi" ? cdmTextHires : cdmTextMulticolor);
      EXPECT_EQ(p.Coloring, part.Coloring);
      EXPECT_EQ(p.Characters, part.Look == "hi" ? kHiresImages : kMulticolorImages);
      ASSERT_EQ(p.CharacterCount(), 4);
      for (int c = 0; c < 4; ++c) {
        // Materials are 0, 4, 8 and 12. Versions 5 to 7 store them in the high nibble beside the
        // color and version 8 in a block of its own, so this shows that both ways end in the same
        // byte.
        EXPECT_EQ(p.Attributes[size_t(c)] >> 4, 4 * c) << "material of " << c;
        // With per-tile coloring the character's own color is left unchecked, as the table gives
        // no value for it.
        if (!part.CharacterColors.empty()) {
          EXPECT_EQ(p.Attributes[size_t(c)] & 15, part.CharacterColors[size_t(c)]) << c;
        }
      }
      EXPECT_EQ(p.Backgrounds[0], 14);
      EXPECT_EQ(p.TilesOn, !part.TileCells.empty());
      EXPECT_EQ(p.TileCells, part.TileCells);
      if (p.TilesOn) {
        EXPECT_EQ(p.TileCount(), 3);
        EXPECT_EQ(p.TileWidth, 2);
        EXPECT_EQ(p.TileHeight, 2);
        EXPECT_EQ(p.TileColors, part.TileColors);
        // Version 5 stores neither tags nor names, and the reader fills in zeros and empty strings
        // that would not match.
        if (form.Version > 5) {
          EXPECT_EQ(p.TileTags, part.TileTags);
          EXPECT_EQ(p.TileNames, std::vector<std::string>(3, "Untitled"));
        }
      }
      EXPECT_EQ(p.MapWidth, part.MapWidth);
      EXPECT_EQ(p.MapHeight, part.MapHeight);
      // No expected map is written down: the first version read sets it, and the rest must agree.
      if (map.empty()) map = p.Map;
      EXPECT_EQ(p.Map, map);
    }
  }
  // Files not found are passed over above, so this count catches a lost one: 3 hi-res projects in
  // 6 forms and 3 multicolor ones in 4 make 18 + 12 = 30.
  EXPECT_EQ(read, 30);
}

// --- a version 9 file, written here field by field from the published layout ---

void Put16(std::vector<uint8_t>& f, int v) {
  f.push_back(uint8_t(v));
  f.push_back(uint8_t(v >> 8));
}

// Builds the file in the order the reader expects, so a change to the block order there needs the
// same change here. Colors and materials come out of p.Attributes, which holds both in one byte,
// and go into separate blocks. The fields before the first marker add up to the 19 bytes of the
// header.
std::vector<uint8_t> Version9Of(const TCtmProject& p, int keyMap, int flexiW, int flexiH) {
  std::vector<uint8_t> f = {
      'C', 'T', 'M', 9, p.Mode, p.Coloring, uint8_t((keyMap << 4) | (p.TilesOn ? 1 : 0))};
  Put16(f, flexiW);
  Put16(f, flexiH);
  f.push_back(0x5A);  // flexi-grid configuration
  for (uint8_t b : p.Backgrounds) f.push_back(b);
  f.insert(f.end(), {p.CharacterColor, 3, 4});  // color RAM, screen low, screen high
  int block = 0;
  // Numbers the blocks as they are written, so leaving out an optional one keeps the later markers
  // right.
  auto marker = [&] { f.insert(f.end(), {0xDA, uint8_t(0xB0 + block++)}); };
  const int n = p.CharacterCount();
  marker();
  // Counts are stored less one, so p must have at least one character.
  Put16(f, n - 1);
  f.insert(f.end(), p.Characters.begin(), p.Characters.end());
  marker();
  for (uint8_t a : p.Attributes) f.push_back(a >> 4);  // materials, low nibble
  if (p.Coloring == cpcPerCharacter) {
    marker();
    for (uint8_t a : p.Attributes) f.push_back(a & 15);
  }
  if (p.TilesOn) {
    marker();
    Put16(f, p.TileCount() - 1);
    f.insert(f.end(), {uint8_t(p.TileWidth), uint8_t(p.TileHeight)});
    for (uint16_t c : p.TileCells) Put16(f, c);
    if (p.Coloring == cpcPerTile) {
      marker();
      f.insert(f.end(), p.TileColors.begin(), p.TileColors.end());
    }
    marker();
    f.insert(f.end(), p.TileTags.begin(), p.TileTags.end());
    marker();
    // Each name ends in a zero byte and has no length before it; a zero inside a name would split
    // it in two.
    for (const std::string& name : p.TileNames) {
      f.insert(f.end(), name.begin(), name.end());
      f.push_back(0);
    }
  }
  marker();
  Put16(f, p.MapWidth);
  Put16(f, p.MapHeight);
  for (uint16_t c : p.Map) Put16(f, c);
  return f;
}

TEST(CtmVersion9, ReadsLikeTheVersion8FileItWasMadeFrom) {
  for (const char* name : {"text-hi-per-char-notiles-ctm8.ctm", "text-hi-per-char-tiles-ctm8.ctm",
                           "text-hi-per-tile-ctm82.ctm"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> f8 = Bytes(name);
    if (f8.empty()) GTEST_SKIP() << "fixture missing: " << name;
    const TCtmProject p8 = Parse(f8);
    // 300 needs both bytes of its field ($2C, $01), so a reader that dropped the high byte would
    // be noticed. Key map 10 is the highest one accepted.
    const TCtmProject p9 = Parse(Version9Of(p8, 10, 300, 2));
    EXPECT_EQ(p9.Version, 9);
    EXPECT_EQ(p9.KeyMap, 10);  // and bit 0 still says whether there are tiles
    EXPECT_EQ(p9.FlexiWidth, 300);
    EXPECT_EQ(p9.FlexiHeight, 2);
    EXPECT_EQ(p9.FlexiConfig, 0x5A);
    EXPECT_EQ(p9.BaseColors, (std::vector<uint8_t>{p8.CharacterColor, 3, 4}));
    // The fields that are meant to differ are set to the version 8 values, so that the one
    // comparison below covers every other field of the struct, including any added later.
    TCtmProject same = p9;
    same.Version = p8.Version;
    same.KeyMap = same.FlexiWidth = same.FlexiHeight = same.FlexiConfig = 0;
    same.BaseColors = p8.BaseColors;
    EXPECT_EQ(same, p8);
  }
}

// --- damaged and refused files ---

std::string RefusalOf(const std::vector<uint8_t>& f) {
  try {
    ParseCtmProject(f.data(), f.size(), "bad.ctm");
  } catch (const EFileError& e) {
    return e.what();
  }
  return "accepted";
}

TEST(CtmRefusals, DamagedFilesAreRefusedNamingTheFault) {
  const std::vector<uint8_t> v7 = Bytes("text-hi-per-tile-ctm7.ctm");
  const std::vector<uint8_t> v8 = Bytes("text-hi-per-tile-ctm8.ctm");
  const std::vector<uint8_t> v5 = Bytes("text-hi-per-char-tiles-ctm5.ctm");
  if (v7.empty() || v8.empty() || v5.empty()) GTEST_SKIP() << "fixture missing";
  // Made from the version 8 file, so there is a version 9 file to damage without a saved one.
  const std::vector<uint8_t> v9 = Version9Of(Parse(v8), 0, 0, 0);
  // Takes the file by value, as the other helpers here do, so each case damages its own copy and
  // the good file stays whole.
  auto with = [](std::vector<uint8_t> f, size_t at, uint8_t value) {
    f[at] = value;
    return f;
  };
  auto cut = [](std::vector<uint8_t> f, size_t size) {
    f.resize(size);
    return f;
  };
  // The name case puts 25 letters at offset 96, just after the marker of the name block: with the
  // 8 of "Untitled" that makes 33, one over the limit.
  auto longer = [](std::vector<uint8_t> f, size_t at, size_t n) {
    f.insert(f.begin() + long(at), n, uint8_t('x'));
    return f;
  };
  auto more = [](std::vector<uint8_t> f) {
    f.push_back(0);
    return f;
  };
  // Offsets in text-hi-per-tile-ctm7.ctm: header 12, characters at 12 (36 bytes), attributes at
  // 48 (6), tiles at 54 (30), tile colors at 84 (5), tags at 89 (5), names at 94 (29), map at 123.
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    // Part of the expected message, not all of it. Offsets in the cases are built from block
    // sizes: in version 8, 14 + 36 + 6 + 6 passes the header, the character and material blocks
    // and the tile block's marker, count and sides, and so hits the first tile cell.
    const char* says;
  } cases[] = {
      {"v7 coloring 3", with(v7, 9, 3), "version 7: the coloring method 3 is unknown"},
      {"v7 mode 3", with(v7, 10, 3), "version 7: the display mode 3 is unknown (0 to 2 are)"},
      {"v7 per tile without tiles", with(v7, 11, 0), "per tile in a project without tiles"},
      {"v8 bitmap hi-res", with(v8, 4, 3), "version 8: it is a bitmap project (hi-res)"},
      {"v8 bitmap multicolor", with(v8, 4, 4), "bitmap project (multicolor), not a character set"},
      {"v8 mode 5", with(v8, 4, 5), "the display mode 5 is unknown (0 to 4 are)"},
      {"v8.2 coloring 7", with(with(v8, 3, 82), 5, 7), "version 8.2: the coloring method 7"},
      {"v9 key map 11", with(v9, 6, 0xB1), "version 9: the key map 11 is unknown"},
      {"v9 bitmap", with(v9, 4, 4), "version 9: it is a bitmap project"},
      {"v5 coloring 3", with(v5, 8, 3), "version 5: the coloring method 3"},
      {"v5 tiles 0 wide", with(v5, 14, 0), "version 5: the header claims tiles of 0 x 2"},
      {"v7 tiles 0 high", with(v7, 54 + 5, 0), "the tile block claims tiles of 2 x 0"},
      {"v9 header cut", cut(v9, 18), "version 9: the file ends inside the header"},
      {"v7 characters cut", cut(v7, 40), "ends inside the character block (4 characters claimed)"},
      {"v7 attributes cut", cut(v7, 52),
       "ends inside the character attribute block, which begins "
       "at offset 48"},
      {"v7 tiles cut", cut(v7, 70), "ends inside the tile block (3 tiles of 2 x 2 claimed)"},
      {"v7 tile colors cut", cut(v7, 87), "ends inside the tile color block"},
      {"v7 tags cut", cut(v7, 91), "ends inside the tile tag block"},
      {"v7 names cut", cut(v7, 110), "ends inside the tile name block"},
      {"v7 map missing", cut(v7, 123),
       "the map block is missing: the file ends before the map "
       "block at offset 123"},
      {"v7 map cut", cut(v7, v7.size() - 1), "ends inside the map block (20 x 12 claimed)"},
      {"v5 map cut", cut(v5, v5.size() - 1), "version 5: the file ends inside the map (20 x 12"},
      {"v7 wrong marker", with(v7, 85, 0xB5),
       "the tile color block at offset 84 begins with $DA $B5, not its marker $DA $B3"},
      {"v7 name too long", longer(v7, 96, 25), "the name of tile 0 is longer than 32"},
      {"v7 bytes after the map", more(v7), "the file goes on for 1 bytes after the map block"},
      {"v5 bytes after the map", more(v5), "the file goes on for 1 bytes after the map"},
      {"v8 tile of a missing character", with(v8, 14 + 36 + 6 + 6, 9),
       "cell 0 of tile 0 is character 9 of 4"},
      {"v7 map of a missing tile", with(v7, 123 + 6, 3), "map cell 0 is tile 3 of 3"},
      {"version 10", with(v7, 3, 10), "format version 10 is not supported"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string what = RefusalOf(c.file);
    // The file name must appear in each message, whichever check refused the file.
    EXPECT_NE(what.find("\"bad.ctm\""), std::string::npos) << what;
    EXPECT_NE(what.find(c.says), std::string::npos) << what;
  }
}

// Tries every length from 0 up to one byte less than the whole file. This holds because each count
// is checked against the bytes left and the map comes last, so any cut leaves some part
// incomplete.
TEST(CtmRefusals, EveryFileCutShortIsRefused) {
  if (!fs::exists(kCharPadDir)) GTEST_SKIP() << "fixture missing: " << kCharPadDir;
  for (const auto& entry : fs::directory_iterator(kCharPadDir)) {
    if (entry.path().extension() != ".ctm") continue;
    const std::vector<uint8_t> f = Bytes(entry.path().filename().string());
    for (size_t size = 0; size < f.size(); ++size) {
      // Copied into a vector of just that size, so a read past the cut would leave the buffer and
      // not quietly find the rest of the file.
      const std::vector<uint8_t> part(f.begin(), f.begin() + long(size));
      ASSERT_NE(RefusalOf(part), "accepted") << entry.path() << " cut to " << size;
    }
  }
}

}  // namespace
