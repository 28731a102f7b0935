#pragma once
// The characters a picture's cells need, identical ones shared, and (past the limit of a set)
// the closest merged until the limit holds, with what that changes on the screen counted.

#include <array>
#include <cstdint>
#include <vector>

#include "transfer/CellFit.h"

struct TMergedCharacters {
  std::vector<TCellBits> Patterns;  // the characters kept, in the order they first appear
  std::vector<int> PatternOfCell;   // per cell, its character in Patterns
  int Distinct = 0;                 // characters before any merge
  int ChangedCells = 0;             // cells that show a merged character
  int64_t ChangedPixels = 0;        // their pixels that show another color than before
};

// The distinct bits of the cells, merged while more than `limit` remain: always the two with
// the fewest differing bits, the one fewer cells use taking the other's bits (on a tie the one
// that appears later gives way).
TMergedCharacters MergeCharacters(const std::vector<TCellFit>& cells,
                                  const std::array<uint8_t, 3>& slots, int limit);
