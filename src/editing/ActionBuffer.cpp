#include "editing/ActionBuffer.h"

#include <string>
#include <utility>

#include "document/CharsetDocument.h"

namespace {

constexpr std::array<std::string_view, kActionCount + 1> kActionNames = {
    "",
    "Pen",
    "Brush",
    "Replace Color",
    "Line",
    "Spray Paint",
    "Flood Fill",
    "Box",
    "Filled Box",
    "Ellipse",
    "Filled Ellipse",
    "Polygon",
    "Push Brush",
    "Cut",
    "Copy",
    "Paste",
    "Mix",
    "Clear",
    "Shift",
    "Wrap",
    "Flip",
    "Rotate",
    "Invert",
    "Polyline",
    "Scale",
    "Insert",
    "Insert Row",
    "Insert In Row",
    "Insert Column",
    "Insert In Column",
    "Delete",
    "Delete Row",
    "Delete From Row",
    "Delete Column",
    "Delete From Column",
    "Fill Selection",
    "Remap to 1x1",
    "Remap to 1x2",
    "Remap to 2x1",
    "Remap to 2x2",
    "Justify",
    "C64 Color RAM Rule",
    "New Screen",
    "Resize Screen",
    "Clear Screen",
    "Stamp",
    "Line Cells",
    "Rectangle Cells",
    "Fill Cells",
    "Cut Cells",
    "Paste Cells",
    "Delete Cells",
    "Flip Cells",
    "Move Cells",
    "Type Text",
    "Remove Screen",
    "Extended Color Mode",
    "Remove Duplicate Characters",
    "Material",
    "Tiles",
    "Stamp Tile",
    "Tile Grid",
};

// Marks the buffer busy while a hook runs; calls made from inside the hook see it and return.
class THookGuard {
 public:
  explicit THookGuard(bool& flag) : Flag(flag) { Flag = true; }
  ~THookGuard() { Flag = false; }
  THookGuard(const THookGuard&) = delete;
  THookGuard& operator=(const THookGuard&) = delete;

 private:
  bool& Flag;
};

}  // namespace

std::string_view ActionName(int id) {
  return id >= 1 && id <= kActionCount ? kActionNames[id] : std::string_view();
}

bool IsShapeAction(int id) {
  switch (id) {
    case uaLine:
    case uaBox:
    case uaFilledBox:
    case uaEllipse:
    case uaFilledEllipse:
    case uaPolygon:
    case uaPolyline:
      return true;
  }
  return false;
}

// Entries 1..Top each own a distinct used slot and Top <= 32. Every caller of AllocSlot adds one
// entry at Top + 1 <= 32 while at most Top slots are taken, so a free slot always exists here.
int32_t TActionBuffer::AllocSlot() {
  int32_t slot = kCapacity;
  for (int32_t n = 1; n <= kCapacity; ++n)
    if (!SlotUsed_[n]) {
      slot = n;
      break;
    }
  SlotUsed_[slot] = true;
  return slot;
}

void TActionBuffer::FreeSlot(int32_t slot) {
  SlotUsed_[slot] = false;
}

// Only called with all 32 entries valid: forgets the oldest, leaving entry 32 for the caller.
void TActionBuffer::DropOldest() {
  FreeSlot(Entries[1].Slot);
  for (int k = 1; k < kCapacity; ++k) Entries[k] = Entries[k + 1];
  Current_ = Top_ = kCapacity;
}

void TActionBuffer::Call(const THook& hook, int32_t slot, uint8_t action) {
  if (!hook) return;
  THookGuard guard(InHook);
  hook(slot, action);
}

void TActionBuffer::Fail(const char* what) {
  throw EAssertionFailed(std::string("Assertion failure (UserActions: ") + what + ")");
}

void TActionBuffer::RecordAction(uint8_t id) {
  if (InHook) return;
  if (id != LastAction_) {
    ++Current_;
    if (Current_ > Top_) {
      // Recording on top of the newest state.
      if (Current_ > kCapacity) DropOldest();
      Top_ = Current_;
      const int32_t slot = AllocSlot();
      Entries[Current_] = {slot, id, false};
      LastAction_ = id;
      Call(OnSaveBefore, slot, id);
    } else {
      // Steps had been undone: entry Current already holds the present state, unless it is the
      // state saved for redo, which is stored again (the document may have changed since).
      TActionEntry& entry = Entries[Current_];
      const bool store = entry.IsRedoState;
      entry.Action = id;
      entry.IsRedoState = false;
      for (int k = Current_ + 1; k <= Top_; ++k) FreeSlot(Entries[k].Slot);
      Top_ = Current_;
      LastAction_ = id;
      if (store) Call(OnSaveBefore, entry.Slot, id);
    }
  }
  Check(Current_ <= kCapacity, "Current <= 32");
  Check(Current_ <= Top_, "Current <= Top");
}

void TActionBuffer::Undo() {
  if (InHook || Current_ <= 0) return;
  if (Current_ == Top_) {
    // Undoing from the newest state: keep it for redo.
    if (Current_ == kCapacity) {
      DropOldest();
      Current_ = Top_ = kCapacity - 1;
    }
    const int32_t slot = AllocSlot();
    Entries[Current_ + 1] = {slot, 0, true};
    ++Top_;
    Call(OnSaveCurrent, slot, Entries[Current_].Action);
  }
  const TActionEntry entry = Entries[Current_];
  --Current_;
  LastAction_ = 0;
  Call(OnRestore, entry.Slot, entry.Action);
}

void TActionBuffer::Redo() {
  if (InHook || Top_ < Current_ + 2) return;
  const TActionEntry entry = Entries[Current_ + 2];
  ++Current_;
  Call(OnRestore, entry.Slot, entry.Action);
}

bool TActionBuffer::UndoName(std::string_view& name) const {
  if (Current_ < 1) return false;
  name = ActionName(Entries[Current_].Action);
  return true;
}

bool TActionBuffer::RedoName(std::string_view& name) const {
  if (Top_ < Current_ + 2) return false;
  name = ActionName(Entries[Current_ + 1].Action);
  return true;
}

void BindUndoHooks(TActionBuffer& buffer, TCharsetDocument& doc, std::function<void()> onRestored) {
  buffer.OnSaveBefore = [&doc](int32_t slot, uint8_t action) {
    if (IsShapeAction(action))
      doc.StoreBackupSnapshot(slot);
    else
      doc.StoreSnapshot(slot);
  };
  buffer.OnSaveCurrent = [&doc](int32_t slot, uint8_t) { doc.StoreSnapshot(slot); };
  buffer.OnRestore = [&doc, done = std::move(onRestored)](int32_t slot, uint8_t) {
    doc.RestoreSnapshot(slot);
    if (done) done();
  };
}
