// The Remap commands of the Charset menu: one undo step named after the target, the characters
// rearranged so the display stays the same, the view mode switched, the current mode's item off.
#include "shell/ShellFixture_test.h"

namespace {

TEST_F(ShellTest, RemapKeepsTheDisplayAndIsUndoneInOneStep) {
  TMDIChild* child = New();
  TCharsetDocument& doc = child->Document();
  doc.SetBit(8 * 1 + 3, 2, 1);  // character 1, display cell (1, 0)
  doc.SetBit(5, 8 * 1 + 6, 1);  // character 32, display cell (0, 1)
  const TPixelPlane before = doc.PixelPlane;
  child->ActionListUpdate();
  EXPECT_FALSE(child->RemapItem(csvm1x1)->isEnabled());
  EXPECT_TRUE(child->RemapItem(csvm2x2)->isEnabled());

  child->RemapItem(csvm2x2)->trigger();
  EXPECT_EQ(child->ViewMode(), csvm2x2);
  EXPECT_EQ(doc.ViewMode(), csvm2x2);
  EXPECT_EQ(doc.GetBit(8 * 1 + 3, 2), 1);  // the display is unchanged
  EXPECT_EQ(doc.GetBit(5, 8 * 1 + 6), 1);
  // In 2 x 2 blocks cell (1, 0) shows character 64 and cell (0, 1) character 128.
  const TCharsetBytes bytes = doc.PackCharset();
  EXPECT_EQ(bytes[64 * 8 + 2], 0x80 >> 3);
  EXPECT_EQ(bytes[128 * 8 + 6], 0x80 >> 5);
  child->ActionListUpdate();
  EXPECT_EQ(child->Action("actionUndo")->text(), "&Undo Remap to 2x2");
  EXPECT_FALSE(child->RemapItem(csvm2x2)->isEnabled());
  EXPECT_TRUE(child->ViewModeItem(csvm2x2)->isChecked());

  child->Action("actionUndo")->trigger();
  EXPECT_EQ(doc.PixelPlane, before);

  // Back and forth gives every character its pixels again.
  child->RemapItem(csvm1x1)->trigger();
  child->RemapItem(csvm1x2)->trigger();
  child->RemapItem(csvm1x1)->trigger();
  EXPECT_EQ(child->ViewMode(), csvm1x1);
  child->ActionListUpdate();
  EXPECT_EQ(child->Action("actionUndo")->text(), "&Undo Remap to 1x1");
}

TEST_F(ShellTest, UndoAndRedoOfARemapSwitchTheViewModeWithTheCharacters) {
  TMDIChild* child = New();
  TCharsetDocument& doc = child->Document();
  doc.SetBit(8 * 1 + 3, 2, 1);  // shown in display cell (1, 0)
  doc.ClearModified();           // as if just saved
  const TPixelPlane before = doc.PixelPlane;

  child->RemapItem(csvm2x2)->trigger();
  const TPixelPlane remapped = doc.PixelPlane;
  child->RemapItem(csvm1x2)->trigger();

  struct Step {
    QAction* command;
    TCharsetViewMode mode;
    const TPixelPlane* plane;
  };
  const Step steps[] = {{child->Action("actionUndo"), csvm2x2, &remapped},
                        {child->Action("actionUndo"), csvm1x1, &before},
                        {child->Action("actionRedo"), csvm2x2, &remapped}};
  for (const Step& step : steps) {
    child->ActionListUpdate();
    step.command->trigger();
    EXPECT_EQ(child->ViewMode(), step.mode);
    EXPECT_EQ(doc.ViewMode(), step.mode);
    EXPECT_EQ(doc.PixelPlane, *step.plane);
    EXPECT_EQ(doc.GetBit(8 * 1 + 3, 2), 1) << "the display stays as drawn";
  }
  child->ActionListUpdate();
  child->Action("actionUndo")->trigger();
  EXPECT_EQ(doc.ViewMode(), csvm1x1);
  EXPECT_FALSE(doc.Modified()) << "back to the state that was saved";
}

}  // namespace
