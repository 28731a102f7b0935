// The version 7 writer: the newest layout that CharPad 2.7 and every later release reads, and the
// one whose attribute block keeps material and color in one byte as the document's tools expect.
#include "transfer/CtmProject.h"

namespace {

class TWriter {
 public:
  std::vector<uint8_t> Bytes;

  void Byte(int value) { Bytes.push_back(uint8_t(value)); }
  void Word(int value) {
    Byte(value & 0xFF);
    Byte((value >> 8) & 0xFF);
  }
  // The number counts the blocks written, not their kind: without tile colors the tags take $B3,
  // with them $B4. So blocks must be opened in file order.
  void Block() {
    Byte(0xDA);
    Byte(0xB0 | (Blocks++ & 15));
  }

 private:
  int Blocks = 0;
};

}  // namespace

std::vector<uint8_t> WriteCtmVersion7(const TCtmProject& p) {
  TWriter out;
  for (char c : {'C', 'T', 'M'}) out.Byte(c);
  out.Byte(7);
  for (uint8_t color : p.Backgrounds) out.Byte(color);
  out.Byte(p.CharacterColor);
  out.Byte(p.Coloring);
  out.Byte(p.Mode);
  out.Byte(p.TilesOn ? 1 : 0);

  out.Block();
  // Counts are stored less one, low byte first: 300 characters give 299, written as $2B $01.
  out.Word(p.CharacterCount() - 1);
  out.Bytes.insert(out.Bytes.end(), p.Characters.begin(), p.Characters.end());
  out.Block();
  out.Bytes.insert(out.Bytes.end(), p.Attributes.begin(), p.Attributes.end());
  if (p.TilesOn) {
    const int tiles = p.TileCount();
    out.Block();
    out.Word(tiles - 1);
    out.Byte(p.TileWidth);
    out.Byte(p.TileHeight);
    for (uint16_t cell : p.TileCells) out.Word(cell);
    if (p.Coloring == cpcPerTile) {
      out.Block();
      // The block carries no length of its own; readers take it from the tile count. Missing
      // colors are therefore padded with 0, or the next block would start too early.
      for (int t = 0; t < tiles; ++t)
        out.Byte(size_t(t) < p.TileColors.size() ? p.TileColors[size_t(t)] : 0);
    }
    out.Block();
    for (int t = 0; t < tiles; ++t)
      out.Byte(size_t(t) < p.TileTags.size() ? p.TileTags[size_t(t)] : 0);
    out.Block();
    for (int t = 0; t < tiles; ++t) {
      // A 0 ends each name, so one inside a name is written as '?' to keep the later names in
      // step. A tile without a name still gets its 0.
      if (size_t(t) < p.TileNames.size())
        for (char c : p.TileNames[size_t(t)].substr(0, 32)) out.Byte(c ? c : '?');
      out.Byte(0);
    }
  }
  out.Block();
  out.Word(p.MapWidth);
  out.Word(p.MapHeight);
  for (uint16_t cell : p.Map) out.Word(cell);
  return out.Bytes;
}
