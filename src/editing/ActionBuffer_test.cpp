/*
 * Drives the undo buffer through its public calls and checks which document state each undo or
 * redo brings back. Most cases use a document shrunk to a single number, so that every expected
 * state is one integer; the later ones bind the standard hooks to a real charset document. A
 * shared consistency check ties the buffer's counters to its slot bookkeeping and runs after the
 * sequences most likely to upset them. Throughout, a step is recorded first and the document
 * changed afterwards, except for shapes, which are recorded once drawn.
 */
#include "editing/ActionBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "document/CharsetDocument.h"

namespace {

// A document reduced to one number, with a snapshot store of its own.
struct TFakeDocument {
  int Value = 0;
  // Indexed directly by the slot numbers 1..32 the buffer hands out, hence 33 elements with index
  // 0 unused.
  std::array<int, 33> Slots{};
  TActionBuffer Buffer;

  // The hooks capture this, so a fake document must stay where it was constructed; a copy's hooks
  // would still write to the original.
  TFakeDocument() {
    Buffer.OnSaveBefore = [this](int32_t slot, uint8_t) { Slots[slot] = Value; };
    Buffer.OnSaveCurrent = [this](int32_t slot, uint8_t) { Slots[slot] = Value; };
    Buffer.OnRestore = [this](int32_t slot, uint8_t) { Value = Slots[slot]; };
  }
  // One step: recorded before the change it covers.
  void Step(uint8_t id, int newValue) {
    // Recording has to come first: OnSaveBefore copies Value as it stands, and after the
    // assignment it would store the new state as the one to go back to.
    Buffer.RecordAction(id);
    Value = newValue;
  }
};

// With no step available the caption is the bare prefix, trailing space included, which the tests
// compare against.
std::string UndoCaption(const TActionBuffer& buffer) {
  std::string_view name;
  return "&Undo " + std::string(buffer.UndoName(name) ? name : "");
}

std::string RedoCaption(const TActionBuffer& buffer) {
  std::string_view name;
  return "&Redo " + std::string(buffer.RedoName(name) ? name : "");
}

// The invariants every sequence of calls keeps.
void ExpectConsistent(const TActionBuffer& buffer) {
  // ASSERT rather than EXPECT, because the entry loop below is only meaningful when Top lies in
  // range. A failure leaves this helper but not the calling test.
  ASSERT_LE(0, buffer.Current());
  ASSERT_LE(buffer.Current(), buffer.Top());
  ASSERT_LE(buffer.Top(), TActionBuffer::kCapacity);
  std::set<int> owned;
  for (int k = 1; k <= buffer.Top(); ++k) {
    const int slot = buffer.Entry(k).Slot;
    ASSERT_TRUE(buffer.SlotUsed(slot)) << "entry " << k;
    // insert reports false in second for a slot already seen, so two entries sharing one snapshot
    // are caught here.
    ASSERT_TRUE(owned.insert(slot).second) << "slot " << slot << " owned twice";
  }
  // Entries 1..Top own distinct used slots by now, so an equal count proves that no slot is marked
  // used without an entry owning it.
  int used = 0;
  for (int s = 1; s <= TActionBuffer::kCapacity; ++s) used += buffer.SlotUsed(s);
  ASSERT_EQ(used, buffer.Top()) << "a slot leaked";
}

// Samples the table, with 0 and 62 as the ids just outside either end.
TEST(ActionNames, TableIsExact) {
  const struct {
    int id;
    const char* name;
  } cases[] = {{0, ""},
               {1, "Pen"},
               {3, "Replace Color"},
               {5, "Spray Paint"},
               {12, "Push Brush"},
               {16, "Mix"},
               {23, "Polyline"},
               {27, "Insert In Row"},
               {32, "Delete From Row"},
               {34, "Delete From Column"},
               {35, "Fill Selection"},
               {36, "Remap to 1x1"},
               {39, "Remap to 2x2"},
               {40, "Justify"},
               {41, "C64 Color RAM Rule"},
               {42, "New Screen"},
               {45, "Stamp"},
               {48, "Fill Cells"},
               {50, "Paste Cells"},
               {54, "Type Text"},
               {55, "Remove Screen"},
               {56, "Extended Color Mode"},
               {57, "Remove Duplicate Characters"},
               {58, "Material"},
               {59, "Tiles"},
               {60, "Stamp Tile"},
               {61, "Tile Grid"},
               {62, ""}};
  for (const auto& c : cases) EXPECT_EQ(ActionName(c.id), c.name) << c.id;
  // A name given to two ids would shrink the set below 61.
  std::set<std::string_view> distinct;
  for (int id = 1; id <= kActionCount; ++id) distinct.insert(ActionName(id));
  EXPECT_EQ(distinct.size(), 61u);
}

TEST(ActionBuffer, EqualIdsMergeIntoOneStep) {
  TFakeDocument doc;
  EXPECT_EQ(UndoCaption(doc.Buffer), "&Undo ");
  // Only the first of the three calls saves a state, Value 0; the other two merge into it, so a
  // single Undo goes from 3 straight to 0.
  doc.Step(uaPen, 1);
  doc.Step(uaPen, 2);
  doc.Step(uaPen, 3);
  EXPECT_EQ(UndoCaption(doc.Buffer), "&Undo Pen");
  doc.Buffer.Undo();
  EXPECT_EQ(doc.Value, 0);
  EXPECT_EQ(UndoCaption(doc.Buffer), "&Undo ");
  EXPECT_EQ(RedoCaption(doc.Buffer), "&Redo Pen");
  doc.Buffer.Redo();
  EXPECT_EQ(doc.Value, 3);
}

TEST(ActionBuffer, DifferentIdsUndoSeparately) {
  TFakeDocument doc;
  doc.Step(uaPen, 1);
  doc.Step(uaShift, 2);
  doc.Step(uaPen, 3);
  EXPECT_EQ(doc.Buffer.Top(), 3);
  const struct {
    // The fourth row undoes with nothing left: the caption is empty and the value stays 0.
    const char* captionBefore;
    int valueAfter;
  } undos[] = {{"&Undo Pen", 2}, {"&Undo Shift", 1}, {"&Undo Pen", 0}, {"&Undo ", 0}};
  for (const auto& u : undos) {
    EXPECT_EQ(UndoCaption(doc.Buffer), u.captionBefore);
    doc.Buffer.Undo();
    EXPECT_EQ(doc.Value, u.valueAfter);
    ExpectConsistent(doc.Buffer);
  }
}

TEST(ActionBuffer, UndoAndResetMergeEndARun) {
  TFakeDocument doc;
  doc.Step(uaPen, 1);
  doc.Buffer.ResetMerge();  // e.g. another color slot chosen
  doc.Step(uaPen, 2);
  doc.Buffer.Undo();
  EXPECT_EQ(doc.Value, 1);
  // Had this merged into the first Pen step, the next Undo would give 0 instead of 1.
  doc.Step(uaPen, 5);  // Undo cleared the run: a new step
  doc.Buffer.Undo();
  EXPECT_EQ(doc.Value, 1);
  doc.Buffer.Undo();
  EXPECT_EQ(doc.Value, 0);
}

TEST(ActionBuffer, ThirtyThreeStepsLeaveThirtyOneUndoable) {
  TFakeDocument doc;
  // Step n sets Value to n, so the state saved before step n is n - 1; alternating ids keep
  // neighbours from merging.
  for (int step = 1; step <= 33; ++step) doc.Step(step % 2 ? uaPen : uaShift, step);
  EXPECT_EQ(doc.Buffer.Current(), 32);
  EXPECT_EQ(doc.Buffer.Top(), 32);
  ExpectConsistent(doc.Buffer);
  // Step 1 fell out when step 33 was recorded. The first Undo also needs a slot for the present
  // state, which costs step 2, so steps 3..33 remain: 31 undos, ending at Value 2.
  for (int undo = 1; undo <= 31; ++undo) {
    ASSERT_EQ(UndoCaption(doc.Buffer), undo % 2 ? "&Undo Pen" : "&Undo Shift") << undo;
    doc.Buffer.Undo();
    EXPECT_EQ(doc.Value, 33 - undo) << "undo " << undo;  // the state before step 34 - undo
    ExpectConsistent(doc.Buffer);
  }
  EXPECT_EQ(doc.Value, 2);  // before the third step
  EXPECT_EQ(UndoCaption(doc.Buffer), "&Undo ");
  doc.Buffer.Undo();
  EXPECT_EQ(doc.Value, 2);
  for (int redo = 1; redo <= 31; ++redo) doc.Buffer.Redo();
  EXPECT_EQ(doc.Value, 33);
  EXPECT_EQ(RedoCaption(doc.Buffer), "&Redo ");
}

TEST(ActionBuffer, RecordingAfterUndoDiscardsTheRedoHistory) {
  TFakeDocument doc;
  doc.Step(uaPen, 1);
  doc.Step(uaShift, 2);
  doc.Step(uaFlip, 3);
  doc.Buffer.Undo();
  doc.Buffer.Undo();
  EXPECT_EQ(doc.Value, 1);
  EXPECT_EQ(RedoCaption(doc.Buffer), "&Redo Shift");
  // Before this call the entries are Pen, Shift, Flip and the redo state, with one step in effect.
  // Recording drops the last three and adds Invert, giving Top 2.
  doc.Step(uaInvert, 9);
  EXPECT_EQ(RedoCaption(doc.Buffer), "&Redo ");
  EXPECT_EQ(doc.Buffer.Current(), doc.Buffer.Top());
  ExpectConsistent(doc.Buffer);  // the three slots of the discarded entries are free again
  EXPECT_EQ(doc.Buffer.Top(), 2);
  // Nothing is left to redo, so the value stays 9.
  doc.Buffer.Redo();
  EXPECT_EQ(doc.Value, 9);
  doc.Buffer.Undo();
  EXPECT_EQ(doc.Value, 1);
  doc.Buffer.Undo();
  EXPECT_EQ(doc.Value, 0);
}

TEST(ActionBuffer, RecordingOverTheRedoStateStoresThePresentState) {
  TFakeDocument doc;
  doc.Step(uaPen, 1);
  doc.Buffer.Undo();
  doc.Buffer.Redo();
  EXPECT_EQ(doc.Value, 1);
  // After the Redo, the saved redo state still holds 1. The Shift step must save 4 afresh, or
  // undoing it would bring back 1.
  doc.Value = 4;  // a change the buffer was not told about
  doc.Step(uaShift, 5);
  EXPECT_EQ(doc.Buffer.Current(), doc.Buffer.Top());
  ExpectConsistent(doc.Buffer);
  EXPECT_EQ(UndoCaption(doc.Buffer), "&Undo Shift");
  doc.Buffer.Undo();
  EXPECT_EQ(doc.Value, 4);
  doc.Buffer.Undo();
  EXPECT_EQ(doc.Value, 0);
  doc.Buffer.Redo();
  doc.Buffer.Redo();
  EXPECT_EQ(doc.Value, 5);
}

TEST(ActionBuffer, InterleavedCallsKeepTheInvariants) {
  TFakeDocument doc;
  // A fixed seed makes the sequence the same on every run, so a failure can be repeated; the
  // unsigned arithmetic wraps by definition.
  uint32_t seed = 12345;
  for (int i = 0; i < 5000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Of ten outcomes, five record, three undo, one redoes and one resets merging. With just three
    // ids, equal neighbours and so merges come up often.
    const int op = (seed >> 16) % 10;
    if (op < 5)
      doc.Step(uint8_t(1 + (seed >> 8) % 3), i);
    else if (op < 8)
      doc.Buffer.Undo();
    else if (op < 9)
      doc.Buffer.Redo();
    else
      doc.Buffer.ResetMerge();
    ExpectConsistent(doc.Buffer);
    // The fatal assertion only returned from the helper, so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
}

TEST(ActionBuffer, CallsFromInsideAHookAreIgnored) {
  TFakeDocument doc;
  // If the nested RecordAction took effect, Top would be 2 after the step.
  doc.Buffer.OnSaveBefore = [&](int32_t slot, uint8_t) {
    doc.Slots[slot] = doc.Value;
    doc.Buffer.RecordAction(uaShift);
    doc.Buffer.Undo();
  };
  // If the nested Redo took effect, the undone step would be back and Current would be 1.
  doc.Buffer.OnRestore = [&](int32_t slot, uint8_t) {
    doc.Value = doc.Slots[slot];
    doc.Buffer.Redo();
  };
  doc.Step(uaPen, 1);
  EXPECT_EQ(doc.Buffer.Top(), 1);
  doc.Buffer.Undo();
  EXPECT_EQ(doc.Value, 0);
  EXPECT_EQ(doc.Buffer.Current(), 0);
  ExpectConsistent(doc.Buffer);
}

TEST(ActionBuffer, UnsetHooksAreSkipped) {
  TActionBuffer buffer;
  buffer.RecordAction(uaPen);
  buffer.Undo();
  buffer.Redo();
  // The counters move without hooks too: one step is in effect again, and the second entry is the
  // redo state added by Undo.
  EXPECT_EQ(buffer.Current(), 1);
  EXPECT_EQ(buffer.Top(), 2);
}

TEST(BindUndoHooks, RedoRestoresPixelsColorsAndModified) {
  auto doc = std::make_unique<TCharsetDocument>();
  TActionBuffer buffer;
  int repaints = 0;
  BindUndoHooks(buffer, *doc, [&] { ++repaints; });

  // Recorded while the document is still unmodified, so the snapshot carries that flag and Undo
  // brings it back with the pixels.
  buffer.RecordAction(uaPen);
  doc->SetBit(3, 4, 1);
  doc->ColorRAM[5] = 9;
  doc->LineColors[1][7] = 4;
  buffer.Undo();
  EXPECT_EQ(doc->GetBit(3, 4), 0);
  EXPECT_EQ(doc->ColorRAM[5], 0);
  EXPECT_FALSE(doc->Modified());  // back to the unmodified state
  buffer.Redo();
  EXPECT_EQ(doc->GetBit(3, 4), 1);
  EXPECT_EQ(doc->ColorRAM[5], 9);
  EXPECT_EQ(doc->LineColors[1][7], 4);
  EXPECT_TRUE(doc->Modified());
  // One call for the Undo and one for the Redo; recording does not trigger the callback.
  EXPECT_EQ(repaints, 2);
}

TEST(BindUndoHooks, ShapeStepsRecordedAtCommitUndoToTheBackup) {
  const uint8_t shapeIds[] = {uaLine,          uaBox,     uaFilledBox, uaEllipse,
                              uaFilledEllipse, uaPolygon, uaPolyline};
  for (const uint8_t id : shapeIds) {
    auto doc = std::make_unique<TCharsetDocument>();
    TActionBuffer buffer;
    BindUndoHooks(buffer, *doc);
    doc->SetBit(0, 0, 1);
    // Pixel (0,0) is inside the backup and (1,1) is not, which lets the checks after Undo tell the
    // backup from the present state.
    doc->SaveBackup();  // the shape is begun
    doc->SetBit(1, 1, 1);
    doc->ColorRAM[0] = 5;
    buffer.RecordAction(id);  // committed: the document already shows it
    buffer.Undo();
    EXPECT_EQ(doc->GetBit(0, 0), 1) << ActionName(id);
    EXPECT_EQ(doc->GetBit(1, 1), 0) << ActionName(id);
    EXPECT_EQ(doc->ColorRAM[0], 0) << ActionName(id);
    // The finished shape comes back because Undo saved the present state before restoring the
    // backup.
    buffer.Redo();
    EXPECT_EQ(doc->GetBit(1, 1), 1) << ActionName(id);
  }
  EXPECT_FALSE(IsShapeAction(uaPen));
  EXPECT_FALSE(IsShapeAction(uaFloodFill));
}

TEST(BindUndoHooks, OtherStepsStoreThePresentState) {
  auto doc = std::make_unique<TCharsetDocument>();
  TActionBuffer buffer;
  BindUndoHooks(buffer, *doc);
  // If Invert were stored from the backup like a shape, Undo would lose this pixel as well.
  doc->SetBit(1, 1, 1);  // the backup plane stays empty
  buffer.RecordAction(uaInvert);
  doc->SetBit(2, 2, 1);
  buffer.Undo();
  EXPECT_EQ(doc->GetBit(1, 1), 1);
  EXPECT_EQ(doc->GetBit(2, 2), 0);
}

}  // namespace
