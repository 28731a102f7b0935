/*
 * Reduces the patterns of fitted cells to at most a given number. Equal patterns first become one
 * entry with a count of its cells; pairs then merge in order of rising distance, each loser
 * pointing to the one it gave way to. At the end the survivors are numbered, and each cell follows
 * those pointers to its pattern while the pixels it changes are counted.
 */
#include "transfer/ScreenPictureMerge.h"

#include <bit>
#include <unordered_map>

namespace {

// Above this many distinct characters the pairs are not held at once (they would take N^2/2
// entries); each distance is then found by a scan of its own.
constexpr size_t kMaxBucketedCharacters = 4096;

// The vectors run in parallel, and an index stays valid through merges. A survivor keeps its bits
// unchanged, so distances worked out beforehand still hold.
struct TMerger {
  std::vector<TCellBits> Bits;
  std::vector<int64_t> Uses;
  std::vector<int> Parent;  // itself while alive, else the character it gave way to
  size_t Alive = 0;

  bool IsAlive(size_t i) const { return Parent[i] == int(i); }
  void Merge(size_t i, size_t j) {
    // On a tie i stays. MergeDown passes i < j, so the later pattern gives way.
    const size_t keep = Uses[i] >= Uses[j] ? i : j, give = keep == i ? j : i;
    Uses[keep] += Uses[give];
    Parent[give] = int(keep);
    --Alive;
  }
  // Follows a chain, as a pattern that took in others may itself give way later.
  size_t Root(size_t i) const {
    while (!IsAlive(i)) i = size_t(Parent[i]);
    return i;
  }
};

int Differing(TCellBits a, TCellBits b) { return std::popcount(a ^ b); }

void MergeDown(TMerger& m, size_t limit) {
  const size_t n = m.Bits.size();
  if (n <= kMaxBucketedCharacters) {
    std::vector<std::vector<uint32_t>> byDistance(65);
    // Each pair is packed into 32 bits, which the limit on n allows: 2 and 5 become 0x20005. Equal
    // patterns were joined before, so bucket 0 stays empty.
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j)
        byDistance[size_t(Differing(m.Bits[i], m.Bits[j]))].push_back(uint32_t(i << 16 | j));
    for (const std::vector<uint32_t>& pairs : byDistance)
      for (uint32_t pair : pairs) {
        if (m.Alive <= limit) return;
        const size_t i = pair >> 16, j = pair & 0xFFFF;
        if (m.IsAlive(i) && m.IsAlive(j)) m.Merge(i, j);
      }
    return;
  }
  // Visits pairs in the same order as the buckets, trading repeated scans for memory. Pattern i
  // can itself give way during the inner loop, so its state is tested at each step.
  for (int d = 1; d <= 64; ++d)
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n && m.IsAlive(i); ++j) {
        if (m.Alive <= limit) return;
        if (m.IsAlive(j) && Differing(m.Bits[i], m.Bits[j]) == d) m.Merge(i, j);
      }
}

}  // namespace

TMergedCharacters MergeCharacters(const std::vector<TCellFit>& cells,
                                  const std::array<uint8_t, 3>& slots, int limit) {
  TMerger m;
  std::unordered_map<TCellBits, int> known;
  std::vector<int> ofCell(cells.size());
  for (size_t c = 0; c < cells.size(); ++c) {
    // The index offered is the one the pattern will have if new; for a known pattern the stored
    // index is kept.
    const auto [it, fresh] = known.try_emplace(cells[c].Bits, int(m.Bits.size()));
    if (fresh) {
      m.Bits.push_back(cells[c].Bits);
      m.Uses.push_back(0);
      m.Parent.push_back(it->second);
    }
    ++m.Uses[size_t(it->second)];
    ofCell[c] = it->second;
  }
  m.Alive = m.Bits.size();

  TMergedCharacters out;
  out.Distinct = int(m.Bits.size());
  MergeDown(m, size_t(limit));

  // Only survivors get a number, which is enough because it is read at a root.
  std::vector<int> kept(m.Bits.size(), -1);
  for (size_t i = 0; i < m.Bits.size(); ++i)
    if (m.IsAlive(i)) {
      kept[i] = int(out.Patterns.size());
      out.Patterns.push_back(m.Bits[i]);
    }
  out.PatternOfCell.resize(cells.size());
  for (size_t c = 0; c < cells.size(); ++c) {
    const size_t own = size_t(ofCell[c]), root = m.Root(own);
    out.PatternOfCell[c] = kept[root];
    if (root == own) continue;
    const TCellFit& fit = cells[c];
    // The cell keeps its kind and ink; only the pattern is exchanged. Counting shown colors
    // matters because one differing bit in a pair changes both its pixels.
    const TCellPixels before = ShowCell(fit.Bits, fit.Pairs, fit.Ink, slots);
    const TCellPixels after = ShowCell(m.Bits[root], fit.Pairs, fit.Ink, slots);
    ++out.ChangedCells;
    for (size_t i = 0; i < 64; ++i) out.ChangedPixels += before[i] != after[i];
  }
  return out;
}
