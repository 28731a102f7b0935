/*
 * Checks WriteCtmVersion7 from two sides: WalkVersion7 steps through the raw bytes, and
 * ParseCtmProject reads them back for comparison with the project that went in. AsVersion7 first
 * resets the fields that don't survive the trip. One test runs this over the fixture projects, the
 * other over a project built in code with values at the limits.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "document/FileIO.h"
#include "transfer/CtmProject.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCharPadDir = fs::path(GLYPHORIX_FIXTURES_DIR) / "charpad";

// A walk over a version 7 file as the published layout describes it, written apart from the
// program's reader: the header, then each block present in its order, each opened by $DA,
// $B0 + n, and nothing after the map. Returns the blocks seen, or what went wrong.
std::string WalkVersion7(const std::vector<uint8_t>& f) {
  size_t at = 0;
  std::string seen;
  int n = 0;
  auto word = [&](size_t pos) { return pos + 1 < f.size() ? f[pos] | (f[pos + 1] << 8) : -1; };
  // Tests that the marker and the block's fixed head fit, then moves past the marker only, so `at`
  // stands on the head and word(at) can be read. A skip that ran past the end is caught here by
  // the next block.
  auto block = [&](const std::string& name, size_t headSize) {
    if (at + 2 + headSize > f.size()) return false;
    if (f[at] != 0xDA || f[at + 1] != 0xB0 + n) return false;
    ++n;
    at += 2;
    seen += name + " ";
    return true;
  };
  // The header is 12 bytes: the signature and version, four backgrounds, then the character color
  // at 8, coloring at 9, mode at 10 and the tiles flag at 11.
  if (f.size() < 12 || std::string(f.begin(), f.begin() + 3) != "CTM" || f[3] != 7) return "header";
  const bool tiles = f[11] & 1;
  const bool perTile = f[9] == 1;
  at = 12;
  if (!block("chars", 2)) return seen + "| chars";
  const size_t chars = size_t(word(at)) + 1;
  at += 2 + chars * 8;
  if (!block("attribs", 0)) return seen + "| attribs";
  at += chars;
  if (tiles) {
    if (!block("tiles", 4)) return seen + "| tiles";
    const size_t count = size_t(word(at)) + 1;
    // The head holds the count less one, the width and the height; cells take two bytes. Two tiles
    // of 10 x 10 advance by 4 + 2 * 10 * 10 * 2 = 404.
    at += 4 + count * f[at + 2] * f[at + 3] * 2;
    if (perTile) {
      if (!block("colors", 0)) return seen + "| colors";
      at += count;
    }
    if (!block("tags", 0)) return seen + "| tags";
    at += count;
    if (!block("names", 0)) return seen + "| names";
    // Names vary in length, so they can only be passed by scanning for each closing 0. Reaching
    // the end of the file first is a failure.
    for (size_t t = 0; t < count; ++t) {
      size_t length = 0;
      while (at < f.size() && f[at] != 0) ++at, ++length;
      if (at == f.size() || length > 32) return seen + "| a name";
      ++at;
    }
  }
  if (!block("map", 4)) return seen + "| map";
  at += 4 + size_t(word(at)) * size_t(word(at + 2)) * 2;
  // Bytes left over and a map that runs past the end both fail here.
  if (at != f.size())
    return seen + "| end at " + std::to_string(at) + " of " + std::to_string(f.size());
  return seen;
}

// What a version 7 file keeps of a project.
TCtmProject AsVersion7(TCtmProject p) {
  p.Version = 7;
  p.EarlyForm = p.Expanded = false;
  p.BaseColors.clear();
  p.KeyMap = p.FlexiWidth = p.FlexiHeight = p.FlexiConfig = 0;
  return p;
}

TEST(CtmWrite, EveryFixtureSurvivesVersion7AndTheFileWalksToItsEnd) {
  if (!fs::exists(kCharPadDir)) GTEST_SKIP() << "fixture missing: " << kCharPadDir;
  int written = 0;
  for (const auto& entry : fs::directory_iterator(kCharPadDir)) {
    if (entry.path().extension() != ".ctm") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::vector<uint8_t> f = ReadFileBytes(entry.path().string(), 1 << 20);
    const TCtmProject read = ParseCtmProject(f.data(), f.size(), "in.ctm");
    const std::vector<uint8_t> out = WriteCtmVersion7(read);
    const std::string walk = WalkVersion7(out);
    // Each block leaves its name and a space, so the expected text ends in a space; a failed walk
    // shows how far it got before the bar.
    EXPECT_EQ(walk, read.TilesOn ? (read.Coloring == cpcPerTile
                                        ? "chars attribs tiles colors tags names map "
                                        : "chars attribs tiles tags names map ")
                                 : "chars attribs map ");
    const TCtmProject back = ParseCtmProject(out.data(), out.size(), "out.ctm");
    EXPECT_EQ(back, AsVersion7(read));
    // A version 7 file is written back as it was read.
    if (read.Version == 7) {
      EXPECT_EQ(out, f);
    }
    ++written;
  }
  // Without a fixed count, a folder that had lost fixtures would still pass.
  EXPECT_EQ(written, 30);
}

TEST(CtmWrite, AProjectBuiltHereKeepsItsTagsNamesAndVersion9Fields) {
  TCtmProject p;
  p.Version = 9;
  p.KeyMap = 4;
  p.FlexiWidth = 7;
  p.Mode = cdmTextMulticolor;
  p.Coloring = cpcPerTile;
  p.Backgrounds = {1, 2, 3, 4};
  p.CharacterColor = 5;
  // More than 256 characters, so the stored count needs its high byte.
  p.Characters.assign(300 * 8, 0x55);
  p.Attributes.assign(300, 0xF3);
  p.TilesOn = true;
  p.TileWidth = 10;
  p.TileHeight = 10;
  // Two tiles of 100 cells, running from 299 down to 100, so some cell values need two bytes and
  // others one.
  for (int i = 0; i < 200; ++i) p.TileCells.push_back(uint16_t(299 - i));
  p.TileColors = {7, 8};
  p.TileTags = {0xFF, 1};
  // The longest name that is written uncut, then an empty one that is just its closing 0.
  p.TileNames = {std::string(32, 'n'), ""};
  p.MapWidth = 3;
  p.MapHeight = 1;
  p.Map = {1, 0, 1};
  const std::vector<uint8_t> out = WriteCtmVersion7(p);
  EXPECT_EQ(WalkVersion7(out), "chars attribs tiles colors tags names map ");
  // KeyMap and FlexiWidth are not written, so the expected project has them back at 0.
  EXPECT_EQ(ParseCtmProject(out.data(), out.size(), "out.ctm"), AsVersion7(p));
}

}  // namespace
