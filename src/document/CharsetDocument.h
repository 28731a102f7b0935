#pragma once
// The data of one character set being edited: pixels, colors, flags, view mode, the Modified flag,
// the scratch planes and the undo snapshot store. Plain data with pixel access; no drawing here:
// how a cell looks (and which kind it is) is the cell rule of render/CellLook.h.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/CharScreen.h"
#include "document/CharsetSettings.h"
#include "document/DocumentChange.h"
#include "document/ScreenHistory.h"
#include "document/FileIO.h"
#include "document/TileSet.h"

constexpr int kDisplayWidth = 256;   // display pixels, dx 0..255
constexpr int kDisplayHeight = 64;   // display pixels, dy 0..63
constexpr int kCellColumns = 32;
constexpr int kCellRows = 8;
constexpr int kCellCount = kCellColumns * kCellRows;
constexpr int kPlaneSize = kDisplayWidth * kDisplayHeight;  // one byte per pixel
constexpr int kCharsetSize = 2048;                           // C64 layout, 8 bytes a character
constexpr int kLineColorSlots = 3;
constexpr int kSnapshotSlots = 32;
// Pixels, line colors, color RAM, the Modified flag, the C64 color RAM rule and the text mode (ECM
// and the multicolor flag it replaced): the rule and the mode decide what every cell shows, so
// stepping back over their change must bring them back with the data. Last, each character's
// material.
constexpr int kSnapshotSize =
    kCharsetSize + kLineColorSlots * kDisplayHeight + kCellCount + 3 + 256;

// Pixel planes hold one byte (0 or 1) per pixel at index sx * 64 + sy, stored coordinates.
using TPixelPlane = std::array<uint8_t, kPlaneSize>;
using TCharsetBytes = std::array<uint8_t, kCharsetSize>;
// One palette index per display cell, index col * 8 + row.
using TColorRAM = std::array<uint8_t, kCellCount>;
// LineColors[slot][dy]: a color per display row for color slots 0..2.
using TLineColors = std::array<std::array<uint8_t, kDisplayHeight>, kLineColorSlots>;
// One material (0..15) per character, in character order (see Materials.h).
using TMaterials = std::array<uint8_t, 256>;

// A pixel plane that takes its 16 KB only once something is stored in it, and until then reads as
// all zeros: for the document's scratch planes, which a document that is only looked at never
// uses (each open document would otherwise carry them). Reading never allocates.
class TLazyPlane {
 public:
  TLazyPlane() = default;
  TLazyPlane(const TLazyPlane& other) {
    if (other.FPlane) FPlane = std::make_unique<TPixelPlane>(*other.FPlane);
  }
  TLazyPlane& operator=(const TLazyPlane& other) {
    if (this == &other) return *this;
    if (other.FPlane)
      Stored() = *other.FPlane;
    else if (FPlane)
      FPlane->fill(0);
    return *this;
  }
  TLazyPlane& operator=(const TPixelPlane& plane) {
    Stored() = plane;
    return *this;
  }
  operator const TPixelPlane&() const { return Plane(); }
  const TPixelPlane& Plane() const { return FPlane ? *FPlane : Zeros(); }
  uint8_t operator[](size_t i) const { return FPlane ? (*FPlane)[i] : 0; }
  uint8_t& operator[](size_t i) { return Stored()[i]; }
  void fill(uint8_t value) {
    if (FPlane || value != 0) Stored().fill(value);
  }
  friend bool operator==(const TLazyPlane& a, const TLazyPlane& b) {
    return a.Plane() == b.Plane();
  }
  friend bool operator==(const TLazyPlane& a, const TPixelPlane& b) { return a.Plane() == b; }

 private:
  TPixelPlane& Stored() {
    if (!FPlane) FPlane = std::make_unique<TPixelPlane>();
    return *FPlane;
  }
  static const TPixelPlane& Zeros() {
    static const TPixelPlane zeros{};
    return zeros;
  }
  std::unique_ptr<TPixelPlane> FPlane;
};

struct TStoredPos {
  uint8_t sx;
  uint8_t sy;
  bool operator==(const TStoredPos&) const = default;
};
// View map of one mode, indexed [dx * 64 + dy].
using TViewMap = std::array<TStoredPos, kPlaneSize>;

inline constexpr int PlaneIndex(int sx, int sy) { return sx * kDisplayHeight + sy; }
inline constexpr int CellIndex(int col, int row) { return col * kCellRows + row; }
inline constexpr bool InDisplay(int dx, int dy) {
  return static_cast<unsigned>(dx) < kDisplayWidth && static_cast<unsigned>(dy) < kDisplayHeight;
}

// The character that `mode` shows in display cell (col, row). Inline with the two below: the
// pen asks them for every pixel it paints.
inline int CharacterAtCell(TCharsetViewMode mode, int col, int row) {
  switch (mode) {
    case csvm1x1: return 32 * row + col;
    case csvm1x2: return 32 * (row / 2) + col + 128 * (row % 2);
    case csvm2x1: return 16 * row + col / 2 + 128 * (col % 2);
    case csvm2x2: return 16 * (row / 2) + col / 2 + 64 * (col % 2) + 128 * (row % 2);
  }
  return 0;
}
// The character whose image a display cell shows: in ECM the 256 cells are the four banks of
// screen codes, and code c shows the image of character c & 63.
inline int ImageAtCell(TCharsetViewMode mode, bool ecm, int col, int row) {
  const int c = CharacterAtCell(mode, col, row);
  return ecm ? c & 63 : c;
}
// Block size of a view mode in cells.
inline int BlockCellsWide(TCharsetViewMode mode) {
  return (mode == csvm2x1 || mode == csvm2x2) ? 2 : 1;
}
inline int BlockCellsHigh(TCharsetViewMode mode) {
  return (mode == csvm1x2 || mode == csvm2x2) ? 2 : 1;
}
// The block number (= code of its first character) of display cell (col, row).
int BlockNumberAtCell(TCharsetViewMode mode, int col, int row);

// C64 layout <-> pixel plane. Only bit 0 of a plane byte counts when packing.
void PackPlane(const TPixelPlane& plane, TCharsetBytes& out);
void UnpackPlane(const uint8_t* bytes, TPixelPlane& plane);

// One tagged part of the native file after its body (see CharsetFile.h). The tag is four
// printable ASCII characters.
struct TDocumentState;

struct TCharsetFilePart {
  std::string Tag;
  std::vector<uint8_t> Data;
  bool operator==(const TCharsetFilePart&) const = default;
};

class TCharsetDocument {
  // First, so that the named references below are bound to a record that already exists.
  TCharsetSettings FSettings;

 public:
  TCharsetDocument();
  ~TCharsetDocument();
  TCharsetDocument(const TCharsetDocument&) = delete;
  TCharsetDocument& operator=(const TCharsetDocument&) = delete;

  // --- pixel access in display coordinates, through the view map of ViewMode ---
  TStoredPos MapPixel(int dx, int dy) const { return (*Map)[dx * kDisplayHeight + dy]; }
  uint8_t GetBit(int dx, int dy) const {
    if (!InDisplay(dx, dy)) return 0;
    const TStoredPos p = MapPixel(dx, dy);
    return PixelPlane[PlaneIndex(p.sx, p.sy)];
  }
  void SetBit(int dx, int dy, uint8_t value) {
    if (!InDisplay(dx, dy)) return;
    const TStoredPos p = MapPixel(dx, dy);
    uint8_t& stored = PixelPlane[PlaneIndex(p.sx, p.sy)];
    if (stored != value) {
      stored = value;
      SetModified();
    }
  }
  // Callers keep these within the display; they never touch Modified.
  uint8_t GetBackupBit(int dx, int dy) const {
    const TStoredPos p = MapPixel(dx, dy);
    return BackupPlane[PlaneIndex(p.sx, p.sy)];
  }
  void SetBackupBit(int dx, int dy, uint8_t value) {
    const TStoredPos p = MapPixel(dx, dy);
    BackupPlane[PlaneIndex(p.sx, p.sy)] = value;
  }

  void ClearBackup();
  void SaveBackup();
  void RestoreBackup();
  // SetBit of every backup pixel in the inclusive display rectangle.
  void CopyBackupRect(int left, int top, int right, int bottom);
  void SaveReference();

  TCharsetBytes PackCharset() const;
  TCharsetBytes PackBackupCharset() const;
  void UnpackCharset(const TCharsetBytes& bytes);
  void FillColorRAM(uint8_t color);

  bool Modified() const { return FModified; }
  // Painting calls this for every pixel it writes, so the common case (already modified) stays
  // inline.
  void SetModified() {
    if (!FModified) MarkModified();
  }
  void ClearModified();

  // Undo snapshots, slots 1..32; other slot numbers do nothing.
  void StoreSnapshot(int slot);
  void StoreBackupSnapshot(int slot);
  void RestoreSnapshot(int slot);
  // The screen's share of the snapshots (what they cost, for tests and the memory figure).
  const TScreenHistory& ScreenHistory() const { return FScreenHistory; }

  // Native file; see CharsetFile.h. Save keeps the old file on any failure and returns the stamp
  // of the file written.
  TFileStamp SaveToFile(const std::string& fileName, const TSaveOptions& options = {});
  void LoadFromFile(const std::string& fileName);

  TCharsetViewMode ViewMode() const { return FSettings.ViewMode; }
  // Rearranges the display only; the pixel data stay where they are.
  void SetViewMode(TCharsetViewMode mode);
  const TViewMap& ViewMap(TCharsetViewMode mode) const { return Maps[mode & 3]; }
  // The same maps without a document: they are one set shared by all. With ecm, each display
  // pixel maps into the image its cell shows (ImageAtCell), so the four banks share characters
  // 0..63.
  static const TViewMap& SharedViewMap(TCharsetViewMode mode, bool ecm = false);

  // --- plain data, read and written by the view, editing and transfer layers ---
  TPixelPlane PixelPlane{};
  TLazyPlane BackupPlane;     // the plane before the operation in progress
  TLazyPlane ReferencePlane;  // the plane at the start of a stroke, for the paint priority
  TColorRAM ColorRAM{};
  TColorRAM BackupColorRAM{};
  TLineColors LineColors{};
  TMaterials Materials{};  // each character's material; all 0 in a set that has none

  // The settings live in one record (Settings); these name its members as the rest of the program
  // always has, and reading or writing through them is reading or writing the record.
  bool& Multicolor = FSettings.Multicolor;
  bool& LineBasedColor = FSettings.LineBasedColor;
  bool& OverrideColor = FSettings.OverrideColor;
  bool& C64ColorRule = FSettings.C64ColorRule;  // see TCharsetSettings
  uint8_t& GlobalBackgroundColor = FSettings.BackgroundColor;  // color slot 0, $D021
  uint8_t& GlobalColor1 = FSettings.D022;                      // color slot 1, $D022
  uint8_t& GlobalColor2 = FSettings.D023;                      // color slot 2, $D023
  uint8_t& PaintColor = FSettings.PaintColor;  // color slot 3, written into color RAM by painting

  // Color of slot 0..3 (3 = PaintColor) and its setter; plain stores.
  uint8_t SlotColor(int slot) const { return FSettings.SlotColor(slot); }
  void SetSlotColor(int slot, uint8_t color) { FSettings.SetSlotColor(slot, color); }

  // Extended color mode on or off (Multicolor off when it goes on, see TCharsetSettings::SetMode);
  // the display then maps each cell to the image it shows, the pixel data staying as they are.
  void SetEcm(bool on);
  uint8_t& D024 = FSettings.D024;  // color slot 4, the fourth background in ECM

  // All settings at once; setting them rearranges the display as SetViewMode does.
  const TCharsetSettings& Settings() const { return FSettings; }
  void SetSettings(const TCharsetSettings& settings);

  // The screen laid out with this set's characters; none until the user makes one or a file
  // brings one.
  std::unique_ptr<TCharScreen> Screen;
  // The set's tiles (TileSet.h); none until made or brought by a file. Never changed in place:
  // an edit puts a changed copy here, and the undo records share the ones they keep.
  TSharedTileSet Tiles;

  // Parts of the loaded native file that this version does not know (written by a later one):
  // kept as they were and written back on save, so nothing of such a file is lost.
  std::vector<TCharsetFilePart> ForeignFileParts;

  // Fires whenever Modified actually changes. For the document's owner (the window that shows
  // the flag); views hear of the flag through the change notices below.
  std::function<void()> OnModifiedChanged;

  // --- change notices: every view of the document subscribes here ---
  TDocumentListeners& Listeners() { return FListeners; }
  // Told at once whenever Modified actually changes (a change with Modified alone), as
  // OnModifiedChanged is: for views that show the flag itself.
  TDocumentListeners& ModifiedListeners() { return FModifiedListeners; }
  // Tells every listener once what changed since they last heard, if anything did; an edit path
  // calls it when an edit (or a mouse step of one) is done. The first notice, before anything was
  // seen, counts everything as changed. Returns what was sent.
  TDocumentChange NotifyChanged();
  // The document as the listeners last heard of it (none before the first notice).
  const TDocumentState* SeenState() const { return FSeen.get(); }

 private:
  using TSnapshot = std::array<uint8_t, kSnapshotSize>;
  void StoreRecord(int slot, const TPixelPlane& plane, const TColorRAM& colorRAM);
  void MarkModified();
  void RestoreSnapshotMode(uint8_t mode);
  void TellModifiedChanged();

  // Shared by every document: they depend on the view mode alone, and 4..7 are those of ECM.
  const std::array<TViewMap, 8>& Maps;
  const TViewMap* Map;
  bool FModified = false;
  // The undo records, made at the first store: a document that is only looked at never pays
  // for them, and only the slots written are ever touched. A slot never stored reads as zeros.
  std::unique_ptr<TSnapshot[]> Snapshots;
  uint32_t FStoredSlots = 0;  // bit slot - 1 set once that slot holds a record
  TScreenHistory FScreenHistory;  // the screen's share of each record
  TDocumentListeners FListeners;
  TDocumentListeners FModifiedListeners;
  // Made at the first notice: a document that is only looked at never pays for it.
  std::unique_ptr<TDocumentState> FSeen;
  std::array<TSharedTileSet, kSnapshotSlots> TileRecords;  // the tiles of each record
};
