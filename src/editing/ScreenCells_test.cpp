/*
 * Checks the cell drawing functions by turning small screens into rows of text and comparing them
 * with the expected picture, together with the returned count of changed cells. The tables hold
 * small functions, so one loop runs every case on a fresh screen. Fill and the mapping of typed
 * characters have tests of their own.
 */
#include "editing/ScreenCells.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The screen as rows of text: '#' a cell holding `ink`, '.' the default cell.
std::string Rows(const TCharScreen& s, TScreenCell ink) {
  std::string out;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) out += s.At(x, y) == ink ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST(ScreenCells, LinesRectanglesAndTheirClipping) {
  const TScreenCell ink{1, 2};
  const struct {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers and each row can
    // carry its own call.
    int (*draw)(TCharScreen&, TScreenCell);
    const char* rows;
    int changed;
  } cases[] = {
      {"diagonal", [](TCharScreen& s, TScreenCell c) { return LineCells(s, 0, 0, 3, 3, c); },
       "#....\n.#...\n..#..\n...#.\n", 4},
      {"shallow, backwards",
       [](TCharScreen& s, TScreenCell c) { return LineCells(s, 4, 1, 0, 0, c); },
       "###..\n...##\n.....\n.....\n", 5},
      {"outline, corners swapped",
       [](TCharScreen& s, TScreenCell c) { return RectangleCells(s, 3, 3, 1, 0, c, false); },
       ".###.\n.#.#.\n.#.#.\n.###.\n", 10},
      {"filled, past the edge",
       [](TCharScreen& s, TScreenCell c) { return RectangleCells(s, 3, 2, 9, 9, c, true); },
       ".....\n.....\n...##\n...##\n", 4},
  };
  // The swapped outline covers columns 1..3 and rows 0..3, 12 cells less the 2 inside, so 10. The
  // filled one asks for 3..9 by 2..9, but only columns 3 and 4 of rows 2 and 3 exist, so 4.
  for (const auto& c : cases) {
    TCharScreen s(5, 4);
    EXPECT_EQ(c.draw(s, ink), c.changed) << c.name;
    EXPECT_EQ(Rows(s, ink), c.rows) << c.name;
  }
}

TEST(ScreenCells, FillTakesTheFourConnectedCellsOfTheSameCharacterAndColor) {
  TCharScreen s(5, 4);
  const TScreenCell wall{1, 1}, sameCodeOtherColor{32, 3}, ink{9, 9};
  for (int y = 0; y < 4; ++y) s.At(2, y) = wall;
  // Has the character code of an empty cell but another color, so the fill must go around it. The
  // two columns left of the wall have 8 cells, less this one 7.
  s.At(0, 1) = sameCodeOtherColor;
  s.At(3, 0) = wall;  // only a diagonal step away from the left part's fill
  EXPECT_EQ(FillCells(s, 0, 0, ink), 7);
  EXPECT_EQ(Rows(s, ink), "##...\n.#...\n##...\n##...\n");
  EXPECT_EQ(FillCells(s, 0, 0, ink), 0) << "a fill with what is there changes nothing";
  EXPECT_EQ(FillCells(s, -1, 0, ink), 0);
  // All cells are alike, so over a million are filled in one call; a fill that called itself for
  // each cell could run out of call stack.
  TCharScreen big(1024, 1024);
  EXPECT_EQ(FillCells(big, 500, 500, ink), 1024 * 1024);
}

TEST(ScreenCells, TypedCharactersBecomeScreenCodes) {
  const struct {
    char32_t c;
    int code;
  } cases[] = {{U'@', 0},  {U'a', 1},   {U'z', 26},      {U'A', 65}, {U'Z', 90},
               {U'[', 27}, {U'\u00A3', 28}, {U']', 29}, {U'^', 30}, {U' ', 32},
               {U'0', 48}, {U'?', 63},  {U'{', -1},      {U'\n', -1}};
  for (const auto& c : cases) EXPECT_EQ(ScreenCodeOfKey(c.c), c.code) << int(c.c);
}

// Flip and move of a block: each cell of a 3 x 2 block numbered by its character, the rest of the
// screen the default cell ('.'); moving past the edge loses what lands outside.
TEST(ScreenCells, FlipAndMoveOfABlock) {
  // Puts a..f into columns 1..3 of rows 0 and 1, leaving a free column on each side and a free row
  // below for the moves.
  auto numbered = [] {
    TCharScreen s(5, 3);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) s.At(x + 1, y) = {uint8_t('a' + y * 3 + x), 1};
    return s;
  };
  auto rows = [](const TCharScreen& s) {
    std::string out;
    for (int y = 0; y < s.Height(); ++y) {
      // Code 32 is that of the default cell; the other codes here are letters and print as
      // themselves.
      for (int x = 0; x < s.Width(); ++x) out += s.At(x, y).Code == 32 ? '.' : char(s.At(x, y).Code);
      out += '\n';
    }
    return out;
  };
  // A horizontal flip leaves the middle column as it was, so 4 of 6 cells change. The clipped
  // vertical flip ends at row 2, so row 1 is the middle and stays. Moving by (1, 1) changes 3, 4
  // and 3 cells in the three rows. Moving by 3 keeps only a and d and clears six cells, 8 in all.
  const struct {
    const char* name;
    int (*edit)(TCharScreen&);
    const char* rows;
    int changed;
  } cases[] = {
      {"flip horizontal", [](TCharScreen& s) { return FlipCells(s, 1, 0, 3, 1, true); },
       ".cba.\n.fed.\n.....\n", 4},
      {"flip vertical, clipped", [](TCharScreen& s) { return FlipCells(s, 1, 0, 3, 9, false); },
       ".....\n.def.\n.abc.\n", 6},
      {"flip vertical", [](TCharScreen& s) { return FlipCells(s, 1, 0, 3, 1, false); },
       ".def.\n.abc.\n.....\n", 6},
      {"move overlapping", [](TCharScreen& s) { return MoveCells(s, 1, 0, 3, 1, 1, 1); },
       ".....\n..abc\n..def\n", 10},
      {"move past the edge", [](TCharScreen& s) { return MoveCells(s, 1, 0, 3, 1, 3, 0); },
       "....a\n....d\n.....\n", 8},
      {"no move", [](TCharScreen& s) { return MoveCells(s, 1, 0, 3, 1, 0, 0); },
       ".abc.\n.def.\n.....\n", 0},
  };
  // Expected counts compare the final screen with the starting one, so the move by (0, 0) gives 0
  // although it clears and rewrites the block.
  for (const auto& c : cases) {
    TCharScreen s = numbered();
    EXPECT_EQ(c.edit(s), c.changed) << c.name;
    EXPECT_EQ(rows(s), c.rows) << c.name;
  }
}

}  // namespace
