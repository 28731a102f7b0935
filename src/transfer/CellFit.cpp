#include "transfer/CellFit.h"

#include <vector>

#include "document/C64Palette.h"

namespace {

int Distance(uint8_t a, uint8_t b) {
  const TRgb p = PaletteColor(a), q = PaletteColor(b);
  const int dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b;
  return dr * dr + dg * dg + db * db;
}

TCellBits Bit(int x, int y) { return TCellBits(1) << (8 * y + 7 - x); }

// The colors the color RAM could give this cell: those it shows beyond the shared ones (under
// the rule only 0..7 can be given); a cell with none takes light blue, the C64's text color
// (under the rule its low three bits), so that empty cells all come out alike.
std::vector<uint8_t> InkCandidates(const TCellPixels& px, const TCellChoices& c, int shared) {
  uint16_t seen = 0;
  for (uint8_t p : px) seen |= uint16_t(1u << p);
  for (int k = 0; k < shared; ++k) seen &= uint16_t(~(1u << c.Slots[size_t(k)]));
  if (c.Rule) seen &= 0xFF;
  std::vector<uint8_t> inks;
  for (int i = 0; i < 16; ++i)
    if (seen & (1u << i)) inks.push_back(uint8_t(i));
  if (inks.empty()) inks.push_back(c.Rule ? 6 : 14);
  return inks;
}

TCellFit FitHires(const TCellPixels& px, uint8_t bg, uint8_t ink) {
  TCellFit fit;
  fit.Ram = fit.Ink = ink;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t c = px[size_t(8 * y + x)];
      const bool set = c == ink || (c != bg && Distance(c, ink) < Distance(c, bg));
      if (set) fit.Bits |= Bit(x, y);
      fit.Wrong += c != (set ? ink : bg);
    }
  return fit;
}

TCellFit FitPairs(const TCellPixels& px, const std::array<uint8_t, 3>& slots, uint8_t ink) {
  const uint8_t show[4] = {slots[0], slots[1], slots[2], ink};
  TCellFit fit;
  fit.Pairs = true;
  fit.Ram = fit.Ink = ink;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; x += 2) {
      const uint8_t a = px[size_t(8 * y + x)], b = px[size_t(8 * y + x + 1)];
      int best = 0, bestWrong = 3, bestDistance = 0;
      for (int v = 0; v < 4; ++v) {
        const int wrong = (a != show[v]) + (b != show[v]);
        const int distance = Distance(a, show[v]) + Distance(b, show[v]);
        if (wrong < bestWrong || (wrong == bestWrong && distance < bestDistance)) {
          best = v;
          bestWrong = wrong;
          bestDistance = distance;
        }
      }
      // The left pixel of a pair holds the value's high bit.
      if (best & 2) fit.Bits |= Bit(x, y);
      if (best & 1) fit.Bits |= Bit(x + 1, y);
      fit.Wrong += bestWrong;
    }
  return fit;
}

// Better: fewer wrong pixels; on a tie the earlier one stays.
void Keep(TCellFit& best, bool& any, const TCellFit& fit) {
  if (!any || fit.Wrong < best.Wrong) best = fit;
  any = true;
}

}  // namespace

TCellPixels ShowCell(TCellBits bits, bool pairs, uint8_t ink,
                     const std::array<uint8_t, 3>& slots) {
  TCellPixels out{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t c;
      if (pairs) {
        const int v = 2 * CellBit(bits, x & 6, y) + CellBit(bits, x | 1, y);
        c = v == 3 ? ink : slots[size_t(v)];
      } else {
        c = CellBit(bits, x, y) ? ink : slots[0];
      }
      out[size_t(8 * y + x)] = c;
    }
  return out;
}

TCellFit FitCell(const TCellPixels& px, const TCellChoices& choices) {
  TCellFit best;
  bool any = false;
  // Pairs are tried first, so that under the rule a cell both kinds show exactly is a
  // multicolor one: hi-res only where the picture needs full-resolution pixels.
  if (choices.Pairs)
    for (uint8_t ink : InkCandidates(px, choices, 3)) {
      TCellFit fit = FitPairs(px, choices.Slots, ink);
      if (choices.Rule) fit.Ram = uint8_t(ink | 8);
      Keep(best, any, fit);
    }
  if (choices.Hires)
    for (uint8_t ink : InkCandidates(px, choices, 1)) Keep(best, any, FitHires(px, choices.Slots[0], ink));
  return best;
}

TCellFit FitCellOnto(const TCellPixels& px, const TCellChoices& choices, TCellBits character) {
  TCellFit best;
  bool any = false;
  auto consider = [&](bool pairs, uint8_t ink) {
    const TCellPixels shown = ShowCell(character, pairs, ink, choices.Slots);
    TCellFit fit;
    fit.Bits = character;
    fit.Pairs = pairs;
    fit.Ink = ink;
    fit.Ram = pairs && choices.Rule ? uint8_t(ink | 8) : ink;
    for (size_t i = 0; i < 64; ++i) fit.Wrong += shown[i] != px[i];
    Keep(best, any, fit);
  };
  if (choices.Pairs)
    for (uint8_t ink : InkCandidates(px, choices, 3)) consider(true, ink);
  if (choices.Hires)
    for (uint8_t ink : InkCandidates(px, choices, 1)) consider(false, ink);
  return best;
}
