#pragma once
// The undo history of one document: at most 32 steps, each named by an action id. The buffer
// keeps no document data itself; it hands out snapshot slot numbers 1..32 and calls three hooks
// that copy whole document states into and out of the document's snapshot store.
// BindUndoHooks installs the usual hooks for a TCharsetDocument.

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>

class TCharsetDocument;

// Action ids, the numbers RecordAction takes; ActionName gives the text the Edit menu shows.
enum TUndoAction : uint8_t {
  uaPen = 1,
  uaBrush = 2,
  uaReplaceColor = 3,
  uaLine = 4,
  uaSprayPaint = 5,
  uaFloodFill = 6,
  uaBox = 7,
  uaFilledBox = 8,
  uaEllipse = 9,
  uaFilledEllipse = 10,
  uaPolygon = 11,
  uaPushBrush = 12,
  uaCut = 13,
  uaCopy = 14,
  uaPaste = 15,
  uaMix = 16,
  uaClear = 17,
  uaShift = 18,
  uaWrap = 19,
  uaFlip = 20,
  uaRotate = 21,
  uaInvert = 22,
  uaPolyline = 23,
  uaScale = 24,
  uaInsert = 25,
  uaInsertRow = 26,
  uaInsertInRow = 27,
  uaInsertColumn = 28,
  uaInsertInColumn = 29,
  uaDelete = 30,
  uaDeleteRow = 31,
  uaDeleteFromRow = 32,
  uaDeleteColumn = 33,
  uaDeleteFromColumn = 34,
  uaFillSelection = 35,
  uaRemapTo1x1 = 36,
  uaRemapTo1x2 = 37,
  uaRemapTo2x1 = 38,
  uaRemapTo2x2 = 39,
  uaJustify = 40,
  uaC64ColorRule = 41,
  // The screen's steps.
  uaNewScreen = 42,
  uaResizeScreen = 43,
  uaClearScreen = 44,
  uaStamp = 45,
  uaLineCells = 46,
  uaRectangleCells = 47,
  uaFillCells = 48,
  uaCutCells = 49,
  uaPasteCells = 50,
  uaDeleteCells = 51,
  uaFlipCells = 52,
  uaMoveCells = 53,
  uaTypeText = 54,
  uaRemoveScreen = 55,
  uaEcm = 56,  // extended color mode on or off
  uaRemoveDuplicates = 57,
  uaMaterial = 58,
  uaTiles = 59,
  uaStampTile = 60,
  uaTileGrid = 61,  // the screen's tile grid laid or removed
};
constexpr int kActionCount = 61;

// The name of action id 1..kActionCount; "" for 0 and any other value.
std::string_view ActionName(int id);

// The shape tools record their step when the shape is committed, when the document already shows
// it; only the backup plane still holds the state from before the shape was begun.
bool IsShapeAction(int id);
// The four "Remap to ..." steps (36..39).
inline bool IsRemapAction(int id) { return id >= uaRemapTo1x1 && id <= uaRemapTo2x2; }

// Raised when the buffer finds its own counters inconsistent. The slot and entry rules keep that
// from happening in any sequence of calls; the check guards against a future edit breaking them.
class EAssertionFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

struct TActionEntry {
  int32_t Slot = 0;    // snapshot slot 1..32
  uint8_t Action = 0;  // action id; 0 in a redo state
  bool IsRedoState = false;
};

class TActionBuffer {
 public:
  static constexpr int kCapacity = 32;
  using THook = std::function<void(int32_t slot, uint8_t action)>;

  // Save the document state from before a step into a slot.
  THook OnSaveBefore;
  // Save the present document state into a slot (for redo).
  THook OnSaveCurrent;
  // Make the document equal to a slot's state.
  THook OnRestore;
  // An unset hook is skipped. Calls into the buffer made from inside a hook are ignored, so a
  // hook cannot disturb the step being performed.

  // Records a step before the change it covers; equal consecutive ids merge into one step.
  void RecordAction(uint8_t id);
  // Makes the next RecordAction start a new step even with the same id.
  void ResetMerge() {
    if (!InHook) LastAction_ = 0;
  }
  // One step back or forward; nothing when nothing is available.
  void Undo();
  void Redo();
  // The name of the step Undo or Redo would handle, and whether there is one.
  bool UndoName(std::string_view& name) const;
  bool RedoName(std::string_view& name) const;

  // State, for the command update and for tests.
  int32_t Current() const { return Current_; }  // steps now in effect
  int32_t Top() const { return Top_; }          // valid entries
  uint8_t LastAction() const { return LastAction_; }
  const TActionEntry& Entry(int k) const { return Entries[k < 1 || k > kCapacity ? 0 : k]; }
  bool SlotUsed(int slot) const { return slot >= 1 && slot <= kCapacity && SlotUsed_[slot]; }

 private:
  int32_t AllocSlot();
  void FreeSlot(int32_t slot);
  void DropOldest();
  void Call(const THook& hook, int32_t slot, uint8_t action);
  void Check(bool condition, const char* what) const {
    if (!condition) Fail(what);
  }
  [[noreturn]] static void Fail(const char* what);

  // Index 0 is unused so that entries and slots are numbered 1..32 as the hooks see them.
  std::array<bool, kCapacity + 1> SlotUsed_{};
  std::array<TActionEntry, kCapacity + 1> Entries{};
  int32_t Current_ = 0;
  int32_t Top_ = 0;
  uint8_t LastAction_ = 0;
  bool InHook = false;
};

// Installs the standard hooks: OnSaveBefore stores the backup (the state before the shape) for the
// shape actions and the present state otherwise; OnSaveCurrent stores the present state;
// OnRestore restores a slot, then calls onRestored (the window repaints there). The document must
// outlive the buffer's use of the hooks.
void BindUndoHooks(TActionBuffer& buffer, TCharsetDocument& doc,
                   std::function<void()> onRestored = {});
