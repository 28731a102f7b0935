// Each character's material, as the Colors window shows and sets it for the active document.

#include <QSpinBox>

#include "shell/ShellFixture_test.h"
#include "shell/palettes/ColorForm.h"

namespace {

TEST_F(ShellTest, TheColorsWindowSetsTheFocusedCharactersMaterialAsUndoSteps) {
  TMDIChild* child = New();
  QSpinBox* box = Main->EnsureColorForm().MaterialBox();
  TCharsetDocument& doc = child->Document();
  child->CharsetGrid()->SetCharFocus(1, 0);  // character 1 in 1 x 1
  ASSERT_TRUE(box->isEnabled());
  box->setValue(5);
  box->setValue(6);  // the same character again: still one step
  EXPECT_EQ(doc.Materials[1], 6);
  EXPECT_TRUE(doc.Modified());
  Main->UpdateCommands();
  EXPECT_EQ(child->Action("actionUndo")->text(), "&Undo Material");

  child->CharsetGrid()->SetCharFocus(2, 0);
  EXPECT_EQ(box->value(), 0) << "the window follows the focus";
  box->setValue(3);
  EXPECT_EQ(doc.Materials[2], 3);

  child->Action("actionUndo")->trigger();
  EXPECT_EQ(doc.Materials[2], 0);
  EXPECT_EQ(doc.Materials[1], 6);
  EXPECT_EQ(box->value(), 0);
  child->Action("actionUndo")->trigger();
  EXPECT_EQ(doc.Materials[1], 0);
  EXPECT_FALSE(doc.Modified());
  Main->UpdateCommands();
  child->Action("actionRedo")->trigger();
  EXPECT_EQ(doc.Materials[1], 6);
  child->CharsetGrid()->SetCharFocus(1, 0);
  EXPECT_EQ(box->value(), 6);
}

}  // namespace
