#include "transfer/ScreenPictureMerge.h"

#include <array>
#include <string>
#include <unordered_map>

#include "transfer/ScreenPicture.h"

namespace {

struct TMerger {
  std::vector<TCellBits> Bits;
  std::vector<int64_t> Uses;
  std::vector<int> Parent;  // itself while alive, else the character it gave way to
  size_t Alive = 0;

  bool IsAlive(size_t i) const { return Parent[i] == int(i); }
  void Merge(size_t i, size_t j) {
    const size_t keep = Uses[i] >= Uses[j] ? i : j, give = keep == i ? j : i;
    Uses[keep] += Uses[give];
    Parent[give] = int(keep);
    --Alive;
  }
  size_t Root(size_t i) const {
    while (!IsAlive(i)) i = size_t(Parent[i]);
    return i;
  }
};

// Bits counted in the word itself: without a popcount instruction in the target std::popcount
// is a library call, which the pair distances would pay half a million times.
int Differing(TCellBits a, TCellBits b) {
  uint64_t v = a ^ b;
  v = v - ((v >> 1) & 0x5555555555555555ull);
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return int((v * 0x0101010101010101ull) >> 56);
}

// The pairs are taken closest first, and among equally close ones in the order of their first
// character, then their second. The distances are computed once; the pairs themselves are
// gathered a band of distances at a time, as far as the merges still needed can reach, so a
// picture that needs few merges never lists the far pairs.
void MergeDown(TMerger& m, size_t limit) {
  if (m.Alive <= limit) return;
  const size_t n = m.Bits.size();
  std::vector<uint8_t> distance;
  distance.reserve(n * (n - 1) / 2);
  std::array<size_t, 65> count{};
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      const uint8_t d = uint8_t(Differing(m.Bits[i], m.Bits[j]));
      distance.push_back(d);
      ++count[d];
    }
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  for (int low = 1; low <= 64 && m.Alive > limit;) {
    // Pairs for the merges left several times over, since a merge spoils the pairs of the
    // character that gives way: most pictures then need one band.
    int high = low;
    for (size_t wanted = 4 * (m.Alive - limit), got = count[size_t(low)];
         got < wanted && high < 64;)
      got += count[size_t(++high)];
    std::array<size_t, 65> start{};
    for (int d = low + 1; d <= high; ++d)
      start[size_t(d)] = start[size_t(d - 1)] + count[size_t(d - 1)];
    pairs.resize(start[size_t(high)] + count[size_t(high)]);
    size_t at = 0;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j, ++at) {
        const uint8_t d = distance[at];
        if (d >= low && d <= high) pairs[start[d]++] = {uint32_t(i), uint32_t(j)};
      }
    for (const auto& [i, j] : pairs) {
      if (m.Alive <= limit) return;
      if (m.IsAlive(i) && m.IsAlive(j)) m.Merge(i, j);
    }
    low = high + 1;
  }
}

}  // namespace

TMergedCharacters MergeCharacters(const std::vector<TCellFit>& cells,
                                  const std::array<uint8_t, 3>& slots, int limit) {
  TMerger m;
  std::unordered_map<TCellBits, int> known;
  std::vector<int> ofCell(cells.size());
  for (size_t c = 0; c < cells.size(); ++c) {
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
  if (m.Bits.size() > size_t(limit) && m.Bits.size() > size_t(kMaxMergedCharacters))
    throw EScreenPicture("the picture has " + std::to_string(m.Bits.size()) +
                         " distinct cells; they can be merged into 256 characters from at most " +
                         std::to_string(kMaxMergedCharacters));
  MergeDown(m, size_t(limit));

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
    const TCellPixels before = ShowCell(fit.Bits, fit.Pairs, fit.Ink, slots);
    const TCellPixels after = ShowCell(m.Bits[root], fit.Pairs, fit.Ink, slots);
    ++out.ChangedCells;
    for (size_t i = 0; i < 64; ++i) out.ChangedPixels += before[i] != after[i];
  }
  return out;
}
