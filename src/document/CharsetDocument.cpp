/*
 * Holds a character set as one byte per pixel in storage order and reaches it from the display
 * through a shared view map. Map must match the view mode and ECM flag in the settings, so changes
 * of either end in SetViewMode, which selects it again. Undo records are written by StoreRecord as
 * a fixed sequence of bytes, with screen and tiles kept beside it, and RestoreSnapshot reads them
 * in the same order. Views learn of edits when NotifyChanged compares the document with the state
 * they last heard of.
 */
#include "document/CharsetDocument.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "document/CharsetFile.h"
#include "document/DocumentState.h"

// Both cells of a halved direction give the same number. In 2x2, column 5, row 3 gives 16 * (3 /
// 2) + 5 / 2 = 18, while CharacterAtCell gives 210 for that cell.
int BlockNumberAtCell(TCharsetViewMode mode, int col, int row) {
  switch (mode) {
    case csvm1x1: return 32 * row + col;
    case csvm1x2: return 32 * (row / 2) + col;
    case csvm2x1: return 16 * row + col / 2;
    case csvm2x2: return 16 * (row / 2) + col / 2;
  }
  return 0;
}

// The leftmost pixel goes into the highest bit. Character 33 starts at stored pixel (8, 8) and
// fills bytes 264 to 271.
void PackPlane(const TPixelPlane& plane, TCharsetBytes& out) {
  for (int c = 0; c < 256; ++c) {
    const int sx0 = 8 * (c % 32), sy0 = 8 * (c / 32);
    for (int py = 0; py < 8; ++py) {
      uint8_t byte = 0;
      for (int px = 0; px < 8; ++px)
        if (plane[PlaneIndex(sx0 + px, sy0 + py)] & 1) byte |= uint8_t(0x80 >> px);
      out[8 * c + py] = byte;
    }
  }
}

// The reverse of PackPlane; bytes must point to at least kCharsetSize bytes. Byte 267 is row 3 of
// character 33, so it sets columns 8 to 15 of row 11.
void UnpackPlane(const uint8_t* bytes, TPixelPlane& plane) {
  for (int i = 0; i < kCharsetSize; ++i) {
    const int c = i / 8, py = i % 8;
    const int sx0 = 8 * (c % 32), sy = 8 * (c / 32) + py;
    for (int px = 0; px < 8; ++px) plane[PlaneIndex(sx0 + px, sy)] = (bytes[i] >> (7 - px)) & 1;
  }
}

// The maps depend on the view mode alone, so every document shares one set, built on first use
// (thread-safe through the static's initialisation) and never changed after.
static const std::array<TViewMap, 8>& SharedViewMaps() {
  static const auto maps = [] {
    // The eight maps take 256 KB together, so they are built on the heap rather than the stack.
    auto built = std::make_unique<std::array<TViewMap, 8>>();
    for (int m = 0; m < 8; ++m) {
      const auto mode = static_cast<TCharsetViewMode>(m & 3);
      for (int dx = 0; dx < kDisplayWidth; ++dx)
        for (int dy = 0; dy < kDisplayHeight; ++dy) {
          // In 2x2, display pixel (9, 3) lies in cell (1, 0), which shows character 64, so it maps
          // to stored pixel (1, 19). With ECM the image is 64 & 63 = 0 and the pixel maps to (1,
          // 3).
          const int c = ImageAtCell(mode, m >= 4, dx / 8, dy / 8);
          (*built)[m][dx * kDisplayHeight + dy] = {uint8_t(8 * (c % 32) + dx % 8),
                                                   uint8_t(8 * (c / 32) + dy % 8)};
        }
    }
    return built;
  }();
  return *maps;
}

TCharsetDocument::TCharsetDocument() : Maps(SharedViewMaps()), Map(&Maps[csvm1x1]) {}

TCharsetDocument::~TCharsetDocument() = default;

TDocumentChange TCharsetDocument::NotifyChanged() {
  TDocumentChange change;
  if (FSeen) {
    change = FSeen->ChangeTo(*this);
    if (!change.Any()) return change;
    // The seen state is brought up to date before the listeners are told, so a listener that calls
    // NotifyChanged again finds nothing new and does not start a loop.
    FSeen->Take(*this, change);
  } else {
    FSeen = std::make_unique<TDocumentState>(TDocumentState::Of(*this));
    change.Characters.set();
    change.Cells.set();
    change.LineColors = change.Settings = change.Screen = change.Modified = true;
  }
  FListeners.Send(change);
  return change;
}

const TViewMap& TCharsetDocument::SharedViewMap(TCharsetViewMode mode, bool ecm) {
  return SharedViewMaps()[(mode & 3) + (ecm ? 4 : 0)];
}

void TCharsetDocument::SetViewMode(TCharsetViewMode mode) {
  FSettings.ViewMode = static_cast<TCharsetViewMode>(mode & 3);
  Map = &Maps[FSettings.ViewMode + (FSettings.Ecm ? 4 : 0)];
}

void TCharsetDocument::SetEcm(bool on) {
  FSettings.SetMode(Multicolor, on);
  // The view mode is unchanged, but Map must move between the plain maps 0..3 and the ECM maps
  // 4..7.
  SetViewMode(FSettings.ViewMode);
}

void TCharsetDocument::SetSettings(const TCharsetSettings& settings) {
  FSettings = settings;
  // The plain copy may hold both flags, so the mode rule is applied to it afterwards, as SetEcm
  // does.
  FSettings.SetMode(settings.Multicolor, settings.Ecm);
  SetViewMode(settings.ViewMode);
}

// Clears the pixels only; BackupColorRAM keeps its values.
void TCharsetDocument::ClearBackup() { BackupPlane.fill(0); }

void TCharsetDocument::SaveBackup() {
  BackupPlane = PixelPlane;
  BackupColorRAM = ColorRAM;
}

void TCharsetDocument::RestoreBackup() {
  PixelPlane = BackupPlane;
  ColorRAM = BackupColorRAM;
}

// Goes through SetBit, so the document counts as modified only if a pixel really differs. The
// rectangle must lie within the display, because GetBackupBit does not check its coordinates.
void TCharsetDocument::CopyBackupRect(int left, int top, int right, int bottom) {
  for (int dx = left; dx <= right; ++dx)
    for (int dy = top; dy <= bottom; ++dy) SetBit(dx, dy, GetBackupBit(dx, dy));
}

void TCharsetDocument::SaveReference() { ReferencePlane = PixelPlane; }

TCharsetBytes TCharsetDocument::PackCharset() const {
  TCharsetBytes out;
  PackPlane(PixelPlane, out);
  return out;
}

TCharsetBytes TCharsetDocument::PackBackupCharset() const {
  TCharsetBytes out;
  PackPlane(BackupPlane, out);
  return out;
}

void TCharsetDocument::UnpackCharset(const TCharsetBytes& bytes) {
  UnpackPlane(bytes.data(), PixelPlane);
}

void TCharsetDocument::FillColorRAM(uint8_t color) { ColorRAM.fill(color); }

void TCharsetDocument::MarkModified() {
  FModified = true;
  TellModifiedChanged();
}

void TCharsetDocument::ClearModified() {
  if (!FModified) return;
  FModified = false;
  TellModifiedChanged();
}

void TCharsetDocument::TellModifiedChanged() {
  // The flag already has its new value here, so the owner and the listeners can read it back.
  if (OnModifiedChanged) OnModifiedChanged();
  if (FModifiedListeners.Empty()) return;
  TDocumentChange change;
  change.Modified = true;
  FModifiedListeners.Send(change);
}

void TCharsetDocument::StoreRecord(int slot, const TPixelPlane& plane, const TColorRAM& colorRAM) {
  if (slot < 1 || slot > kSnapshotSlots) return;
  static_assert(kSnapshotSlots <= 32, "FStoredSlots has a bit per slot");
  if (!Snapshots) Snapshots.reset(new TSnapshot[kSnapshotSlots]);  // left unwritten until used
  FStoredSlots |= 1u << (slot - 1);
  TSnapshot& record = Snapshots[slot - 1];
  // The record's layout is pixels at 0, line colors at 2048, color RAM at 2240, three flag bytes
  // at 2496 and materials at 2499, 2755 bytes in all. RestoreSnapshot depends on this order, so
  // the two must change together.
  uint8_t* out = record.data();
  TCharsetBytes packed;
  PackPlane(plane, packed);
  out = std::copy(packed.begin(), packed.end(), out);
  for (const auto& table : LineColors) out = std::copy(table.begin(), table.end(), out);
  out = std::copy(colorRAM.begin(), colorRAM.end(), out);
  *out++ = FModified ? 1 : 0;
  *out++ = C64ColorRule ? 1 : 0;
  *out++ = uint8_t((FSettings.Ecm ? 1 : 0) | (Multicolor ? 2 : 0));
  std::copy(Materials.begin(), Materials.end(), out);
  FScreenHistory.Store(slot, Screen.get());
  // Keeping the pointer is enough, because a tile set is replaced by an edit and never altered in
  // place.
  TileRecords[size_t(slot - 1)] = Tiles;
}

void TCharsetDocument::StoreSnapshot(int slot) { StoreRecord(slot, PixelPlane, ColorRAM); }

// Only pixels and color RAM come from the backup; everything else in the record is taken as it
// stands now.
void TCharsetDocument::StoreBackupSnapshot(int slot) {
  StoreRecord(slot, BackupPlane, BackupColorRAM);
}

void TCharsetDocument::RestoreSnapshot(int slot) {
  if (slot < 1 || slot > kSnapshotSlots) return;
  // A slot within range that was never stored restores an all-zero set without tiles.
  static const TSnapshot kNeverStored{};
  const uint8_t* in = (FStoredSlots >> (slot - 1) & 1) ? Snapshots[slot - 1].data()
                                                        : kNeverStored.data();
  UnpackPlane(in, PixelPlane);
  in += kCharsetSize;
  for (auto& table : LineColors) {
    std::memcpy(table.data(), in, table.size());
    in += table.size();
  }
  std::memcpy(ColorRAM.data(), in, ColorRAM.size());
  in += ColorRAM.size();
  // Uses the setters so that listeners are told, and only if the flag changes.
  if (in[0]) SetModified(); else ClearModified();
  C64ColorRule = in[1] != 0;
  std::memcpy(Materials.data(), in + 3, Materials.size());
  Tiles = (FStoredSlots >> (slot - 1) & 1) ? TileRecords[size_t(slot - 1)] : nullptr;
  Screen = FScreenHistory.Restore(slot);
  RestoreSnapshotMode(in[2]);
}

// The mode comes back only where the step crossed a change of ECM: a multicolor switch is no undo
// step of its own, so stepping back over a stroke leaves it as the user last set it.
void TCharsetDocument::RestoreSnapshotMode(uint8_t mode) {
  // Bit 0 is ECM and bit 1 multicolor, as StoreRecord packs them. A 2 restored while ECM is on
  // switches back to multicolor.
  const bool ecm = mode & 1;
  if (ecm == FSettings.Ecm) return;
  FSettings.SetMode((mode & 2) != 0, ecm);
  SetViewMode(FSettings.ViewMode);
}

TFileStamp TCharsetDocument::SaveToFile(const std::string& fileName,
                                        const TSaveOptions& options) {
  TC64CharsetFile file;
  file.CopyFrom(*this);
  const TFileStamp stamp = file.SaveToFile(fileName, options);
  // Reached only when the save did not throw, so a failed save leaves the document marked as
  // modified.
  ClearModified();
  return stamp;
}

void TCharsetDocument::LoadFromFile(const std::string& fileName) {
  TC64CharsetFile file;
  file.LoadFromFile(fileName);  // throws before anything is applied
  file.ApplyTo(*this);
  ClearModified();
}
