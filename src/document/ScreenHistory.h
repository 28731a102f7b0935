#pragma once
// The screen's share of the document's undo records. A record of a large map must not cost a copy
// of the map, so the cells are kept in runs of kScreenRunCells cells, and a record shares every
// run that is equal to the one the record before it (or the state last restored) holds: a step
// that changes a few cells costs those runs and a list of run pointers, whatever the map's size.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "document/CharScreen.h"

constexpr int kScreenRunCells = 256;

class TScreenHistory {
 public:
  // Records the screen (null: no screen) in slot 1..slotCount; other slots are ignored.
  void Store(int slot, const TCharScreen* screen);
  // The screen slot held when stored; null for no screen or a slot never stored.
  std::unique_ptr<TCharScreen> Restore(int slot);

  // The runs held by all records together, counted once each: what the history costs.
  size_t StoredRuns() const;

 private:
  using TRun = std::array<TScreenCell, kScreenRunCells>;
  struct TRecord {
    bool HasScreen = false;
    int Width = 0, Height = 0;
    uint8_t Border = 0;
    std::optional<TTileGrid> TileGrid;
    std::vector<std::shared_ptr<const TRun>> Runs;
  };
  static constexpr int kSlots = 32;
  TRecord Make(const TCharScreen& screen) const;

  std::array<TRecord, kSlots> Records;
  TRecord Last;  // the state stored or restored last: what a new record is compared with
};
