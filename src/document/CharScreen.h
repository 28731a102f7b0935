#pragma once
// A screen laid out with a set's characters: W x H cells, each a screen code (the character,
// 0..255) and a color RAM value (0..15), and the border color around it ($D020). A document
// holds at most one; a CharPad map and a picture turned into characters become one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The largest screen a document holds, in cells each way.
constexpr int kScreenMaxSide = 1024;

struct TScreenCell {
  uint8_t Code = 32;   // the space of the C64's own sets
  uint8_t Color = 14;  // light blue, the C64's own text color
  bool operator==(const TScreenCell&) const = default;
};

// The grid of tiles a screen is laid out on when it is a map of tiles: blocks of Width x Height
// cells, one of them with its top-left cell at (Left, Top), 0 <= Left < Width and 0 <= Top <
// Height; the others beside it each way. Which tile each block shows is not kept: it is read
// from the block's characters (document/TileMap.h), so it can never disagree with the cells.
struct TTileGrid {
  int Width = 2;
  int Height = 2;
  int Left = 0;
  int Top = 0;
  bool operator==(const TTileGrid&) const = default;
};

class TCharScreen {
 public:
  // 40 x 25 of spaces in light blue, as the C64 starts.
  TCharScreen() : TCharScreen(40, 25) {}
  // Sides are taken as they are; callers check them against 1..kScreenMaxSide first.
  TCharScreen(int width, int height, TScreenCell fill = {})
      : FWidth(width), FHeight(height), FCells(size_t(width) * size_t(height), fill) {}

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Contains(int x, int y) const {
    return static_cast<unsigned>(x) < unsigned(FWidth) && static_cast<unsigned>(y) < unsigned(FHeight);
  }
  // Row by row, as the C64's screen memory.
  const TScreenCell& At(int x, int y) const { return FCells[size_t(y) * FWidth + x]; }
  TScreenCell& At(int x, int y) { return FCells[size_t(y) * FWidth + x]; }
  const std::vector<TScreenCell>& Cells() const { return FCells; }

  uint8_t Border = 14;  // $D020, light blue as the C64 starts
  // Set when the screen is a map of tiles (a CharPad map of tiles brings one); none for a map of
  // characters.
  std::optional<TTileGrid> TileGrid;

  bool operator==(const TCharScreen&) const = default;

 private:
  int FWidth;
  int FHeight;
  std::vector<TScreenCell> FCells;
};
