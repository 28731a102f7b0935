/*
 * Stores screens as lists of shared cell runs and rebuilds them on request. Store and Restore both
 * set Last, so the next Store is compared with the state the document was last known to have. Runs
 * are not changed once they are in a record, which is what lets several records point to the same
 * one.
 */
#include "document/ScreenHistory.h"

#include <algorithm>
#include <set>

TScreenHistory::TRecord TScreenHistory::Make(const TCharScreen& screen) const {
  TRecord record{true, screen.Width(), screen.Height(), screen.Border, screen.TileGrid, {}};
  const std::vector<TScreenCell>& cells = screen.Cells();
  // Rounds up: 600 cells take 3 runs, the last holding 88.
  const size_t runCount = (cells.size() + kScreenRunCells - 1) / kScreenRunCells;
  record.Runs.reserve(runCount);
  // Runs can only be shared when the layout is the same: the same width puts the same cells in
  // the same run.
  const bool comparable = Last.HasScreen && Last.Width == screen.Width() && Last.Runs.size() >= 1;
  for (size_t r = 0; r < runCount; ++r) {
    const size_t first = r * kScreenRunCells;
    const size_t count = std::min<size_t>(kScreenRunCells, cells.size() - first);
    // Only the cells in use are compared, so after a change of height a shared last run may hold
    // other cells past count. Restore copies no more than count, so they never reach a screen.
    if (comparable && r < Last.Runs.size() &&
        std::equal(cells.begin() + first, cells.begin() + first + count, Last.Runs[r]->begin())) {
      record.Runs.push_back(Last.Runs[r]);
      continue;
    }
    auto run = std::make_shared<TRun>();
    std::copy_n(cells.begin() + first, count, run->begin());
    record.Runs.push_back(std::move(run));
  }
  return record;
}

void TScreenHistory::Store(int slot, const TCharScreen* screen) {
  if (slot < 1 || slot > kSlots) return;
  TRecord record = screen ? Make(*screen) : TRecord{};
  Records[slot - 1] = record;
  Last = std::move(record);
}

std::unique_ptr<TCharScreen> TScreenHistory::Restore(int slot) {
  if (slot < 1 || slot > kSlots) return nullptr;
  const TRecord& record = Records[slot - 1];
  // Set even when the slot has no screen; the next Store then shares nothing.
  Last = record;
  if (!record.HasScreen) return nullptr;
  auto screen = std::make_unique<TCharScreen>(record.Width, record.Height);
  screen->Border = record.Border;
  screen->TileGrid = record.TileGrid;
  const size_t cells = size_t(record.Width) * record.Height;
  for (size_t r = 0; r < record.Runs.size(); ++r) {
    const size_t first = r * kScreenRunCells;
    const size_t count = std::min<size_t>(kScreenRunCells, cells - first);
    std::copy_n(record.Runs[r]->begin(), count, &screen->At(0, 0) + first);
  }
  return screen;
}

size_t TScreenHistory::StoredRuns() const {
  // Shared runs have the same address, so the set counts them once.
  std::set<const TRun*> runs;
  for (const TRecord& record : Records)
    for (const auto& run : record.Runs) runs.insert(run.get());
  return runs.size();
}
