/*
 * Packs the set into bytes, maps every code to the lowest code with the same eight rows, and
 * blanks the copies. The document is written only after a merge was found: first the screen's
 * codes, then the set.
 */
#include "editing/DuplicateCharacters.h"

#include <algorithm>
#include <array>
#include <map>

#include "document/CharsetDocument.h"

int RemoveDuplicateCharacters(TCharsetDocument& doc) {
  if (!doc.Screen) return 0;
  TCharsetBytes bytes = doc.PackCharset();
  auto rowsOf = [&](int code) {
    std::array<uint8_t, 8> rows;
    std::copy_n(&bytes[size_t(8 * code)], 8, rows.begin());
    return rows;
  };
  std::array<bool, 256> shown{};
  for (const TScreenCell& cell : doc.Screen->Cells()) shown[cell.Code] = true;

  std::map<std::array<uint8_t, 8>, int> first;
  std::array<uint8_t, 256> into{};
  int merged = 0;
  bool changed = false;
  for (int code = 0; code < 256; ++code) {
    const std::array<uint8_t, 8> rows = rowsOf(code);
    // Codes run upwards and try_emplace keeps an existing entry, so the lowest code wins: with 1,
    // 5 and 7 alike, into[5] and into[7] are both 1.
    const auto [it, fresh] = first.try_emplace(rows, code);
    into[size_t(code)] = uint8_t(it->second);
    if (fresh) continue;
    const bool empty = std::all_of(rows.begin(), rows.end(), [](uint8_t b) { return b == 0; });
    if (empty && !shown[size_t(code)]) continue;
    ++merged;
    changed = true;
    std::fill_n(&bytes[size_t(8 * code)], 8, uint8_t(0));
  }
  if (!changed) return 0;
  for (int y = 0; y < doc.Screen->Height(); ++y)
    for (int x = 0; x < doc.Screen->Width(); ++x) {
      uint8_t& code = doc.Screen->At(x, y).Code;
      // One lookup suffices, as a kept code maps to itself.
      code = into[code];
    }
  doc.UnpackCharset(bytes);
  doc.SetModified();
  return merged;
}
