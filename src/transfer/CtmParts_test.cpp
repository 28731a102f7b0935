// A project's parts as source, checked by the tools it is written for: each turns it into exactly
// the part's bytes. The tools come from PATH (scripts/bootstrap installs them); a missing one is
// said and passed over.
#include "transfer/CtmParts.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "testing/FileTest.h"

namespace {

class CtmPartsTest : public TFileTest {
 protected:
  static bool HasTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
  }
  bool Sh(const std::string& command) {
    const std::string full = "cd '" + Dir.string() + "' && ( " + command + " ) > log.txt 2>&1";
    const int status = std::system(full.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(PathOf(name), std::ios::binary) << text;
  }
};

TEST_F(CtmPartsTest, EveryToolBuildsThePartSourceToItsBytes) {
  // 37 bytes: two full lines of 16 and a short one.
  std::vector<uint16_t> values;
  for (int i = 0; i < 37; ++i) values.push_back(uint16_t(i * 7 + 3));
  const std::vector<uint8_t> bytes = CtmPartBytes(values, 1);
  const struct {
    TExportFormat format;
    const char* tool;
    const char* file;
    const char* build;
  } tools[] = {
      {efAcme, "acme", "part.a", "acme -f plain --setpc 16384 -o out.bin part.a"},
      {ef64tass, "64tass", "part.s", "64tass -q --nostart -Wall -o out.bin part.s"},
      {efCa65, "ld65", "part.s",
       "printf 'MEMORY { M: start = $4000, size = $1000, file = %%O; }\\n"
       "SEGMENTS { LEVEL: load = M, type = ro; }\\n' > link.cfg && "
       "ca65 -o part.o part.s && ld65 -C link.cfg -o out.bin part.o"},
      {efC, "gcc", "part.c",
       "printf '#include <stdio.h>\\n#include \"part.c\"\\nint main(void) { FILE* f = "
       "fopen(\"out.bin\", \"wb\"); fwrite(lv_map, 1, sizeof lv_map, f); return fclose(f); }\\n'"
       " > main.c && gcc -std=c99 -Wall -Wextra -Werror -o dump main.c && ./dump"},
  };
  for (const auto& t : tools) {
    SCOPED_TRACE(t.tool);
    if (!HasTool(t.tool)) {
      std::printf("%s is not on PATH: its source is not checked\n", t.tool);
      continue;
    }
    WriteText(t.file, CtmPartSource(bytes, t.format, "lv_map", "LEVEL"));
    ASSERT_TRUE(Sh(t.build)) << CtmPartSource(bytes, t.format, "lv_map", "LEVEL");
    EXPECT_EQ(ReadAll(PathOf("out.bin")), bytes);
  }
}

TEST(CtmParts, SixteenBitCellsAndKeptCharacters) {
  EXPECT_EQ(CtmPartBytes({0x1234, 7}, 2), (std::vector<uint8_t>{0x34, 0x12, 7, 0}));
  TCtmProject p;
  p.Characters.resize(10 * 8);
  for (int c = 0; c < 10; ++c) {
    p.Characters[size_t(c) * 8] = uint8_t(c);
    p.Attributes.push_back(uint8_t(0x10 * c));
  }
  p.TilesOn = true;
  p.TileWidth = 2;
  p.TileHeight = 1;
  p.TileCells = {2, 9, 5, 4};
  p.Map = {1, 0};
  const TCtmProject kept = KeepCtmCharacters(p, 4, 8);
  EXPECT_EQ(kept.CharacterCount(), 5);
  EXPECT_EQ(kept.Characters[0], 4);
  EXPECT_EQ(kept.Attributes[4], 0x80);
  EXPECT_EQ(kept.TileCells, (std::vector<uint16_t>{0, 0, 1, 0}));  // 2 and 9 are left out
  EXPECT_EQ(kept.Map, p.Map);  // a map of tiles names tiles, not characters
  EXPECT_EQ(KeepCtmCharacters(p, 8, 300).CharacterCount(), 2);
}

}  // namespace
