#include "editing/DuplicateCharacters.h"

#include <algorithm>
#include <array>
#include <map>

#include "document/CharsetDocument.h"

namespace {

// What merging does: each code's character after it (into), the set with the copies emptied.
struct TDuplicatePlan {
  int Merged = 0;
  std::array<uint8_t, 256> Into{};
  TCharsetBytes Bytes{};
};

TDuplicatePlan PlanMerge(const TCharsetDocument& doc) {
  TDuplicatePlan plan;
  if (!doc.Screen) return plan;
  TCharsetBytes& bytes = plan.Bytes;
  bytes = doc.PackCharset();
  auto rowsOf = [&](int code) {
    std::array<uint8_t, 8> rows;
    std::copy_n(&bytes[size_t(8 * code)], 8, rows.begin());
    return rows;
  };
  std::array<bool, 256> shown{};
  for (const TScreenCell& cell : doc.Screen->Cells()) shown[cell.Code] = true;

  std::map<std::array<uint8_t, 8>, int> first;
  for (int code = 0; code < 256; ++code) {
    const std::array<uint8_t, 8> rows = rowsOf(code);
    const auto [it, fresh] = first.try_emplace(rows, code);
    plan.Into[size_t(code)] = uint8_t(it->second);
    if (fresh) continue;
    const bool empty = std::all_of(rows.begin(), rows.end(), [](uint8_t b) { return b == 0; });
    if (empty && !shown[size_t(code)]) continue;
    ++plan.Merged;
    std::fill_n(&bytes[size_t(8 * code)], 8, uint8_t(0));
  }
  return plan;
}

}  // namespace

int CountDuplicateCharacters(const TCharsetDocument& doc) {
  return PlanMerge(doc).Merged;
}

int RemoveDuplicateCharacters(TCharsetDocument& doc) {
  const TDuplicatePlan plan = PlanMerge(doc);
  if (plan.Merged == 0) return 0;
  for (int y = 0; y < doc.Screen->Height(); ++y)
    for (int x = 0; x < doc.Screen->Width(); ++x) {
      uint8_t& code = doc.Screen->At(x, y).Code;
      code = plan.Into[code];
    }
  doc.UnpackCharset(plan.Bytes);
  doc.SetModified();
  return plan.Merged;
}
