// The Tiles window on the active document, driven through its widgets; each command one undo step.

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

#include "document/C64Palette.h"
#include "shell/ShellFixture_test.h"
#include "shell/palettes/TileForm.h"

namespace {

// Drives the tile window through its named widgets and reads the results from the document. Each
// test sets Child before it uses Undo, Redo, Count or Cells, since these go through that window's
// document and actions.
class TilesTest : public ShellTest {
 protected:
  void Click(const char* name) {
    auto* button = Form().findChild<QPushButton*>(name);
    // A failed ASSERT leaves only this helper; the calling test runs on with its next line.
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }
  // The commands are refreshed first because trigger() does nothing on an action that is still
  // disabled.
  void Undo() {
    Main->UpdateCommands();
    Child->Action("actionUndo")->trigger();
  }
  void Redo() {
    Main->UpdateCommands();
    Child->Action("actionRedo")->trigger();
  }
  TTileForm& Form() { return Main->EnsureTileForm(); }
  int Count() const { return Child->Document().Tiles ? Child->Document().Tiles->Count() : 0; }
  // Needs a tile set and a valid index, neither of which is checked here, so assert Count() first.
  std::vector<uint8_t> Cells(int t) const {
    return Child->Document().Tiles->Tiles[size_t(t)].Cells;
  }

  TMDIChild* Child = nullptr;
};

TEST_F(TilesTest, MakeReorderNameTagStampAndDeleteAreEachOneUndoStep) {
  Child = New();
  Main->Action("actionTileWindow")->trigger();
  EXPECT_TRUE(Form().isVisible());
  TC64CharsetGrid* grid = Child->CharsetGrid();

  // Rows hold 32 characters, so columns 2 to 3 of rows 0 to 1 give 2, 3, 32 + 2 and 32 + 3. This
  // first block also fixes the set's tile size at 2 x 2.
  grid->SetSelection(2, 0, 3, 1);
  Click("btnFromSelection");
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Cells(0), (std::vector<uint8_t>{2, 3, 34, 35}));
  EXPECT_TRUE(Child->Document().Modified());
  Main->UpdateCommands();
  EXPECT_EQ(Child->Action("actionUndo")->text(), "&Undo Tiles");
  Undo();
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(Child->Document().Modified());
  Redo();
  ASSERT_EQ(Count(), 1);

  grid->SetSelection(0, 4, 2, 4);  // 3 x 1: not the set's size
  Click("btnFromSelection");
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Form().Message(), "the set's tiles are 2 x 2 characters, the block is 3 x 1");
  // Starts at character 4 * 32 + 10 = 138, which identifies this tile in the checks below.
  grid->SetSelection(10, 4, 11, 5);
  Click("btnFromSelection");
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Form().CurrentTile(), 1);
  EXPECT_EQ(Form().Message(), "");

  // The selection follows the moved tile from index 1 to 0.
  Click("btnEarlier");
  EXPECT_EQ(Cells(0)[0], 138);
  EXPECT_EQ(Form().CurrentTile(), 0);
  Undo();
  EXPECT_EQ(Cells(0)[0], 2);
  EXPECT_EQ(Cells(1)[0], 138);

  Form().SetCurrentTile(1);
  auto* name = Form().findChild<QLineEdit*>("edtName");
  name->setText("door");
  // setText() does not emit editingFinished, so the end of typing is signalled by hand.
  emit name->editingFinished();
  Form().findChild<QSpinBox*>("spnTag")->setValue(7);
  EXPECT_EQ(Child->Document().Tiles->Tiles[1].Name, "door");
  EXPECT_EQ(Child->Document().Tiles->Tiles[1].Tag, 7);
  // Takes back the tag alone: name and tag are separate undo steps.
  Undo();
  EXPECT_EQ(Child->Document().Tiles->Tiles[1].Tag, 0);
  EXPECT_EQ(Child->Document().Tiles->Tiles[1].Name, "door");

  // Stamping: the focused character into the cell clicked in the large view.
  grid->FocusAtPoint(1, 1);  // drops the selection
  grid->SetCharFocus(1, 2);  // character 65
  QWidget* canvas = Form().findChild<QWidget*>("TileCanvas");
  // Three pixels inside the cell, clear of its edge. In a tile 2 wide this is entry 1 * 2 + 1 = 3,
  // so 171 becomes 65.
  const QPoint cell(8 * TTileForm::kCanvasScale + 3, 8 * TTileForm::kCanvasScale + 3);  // (1, 1)
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(cell), canvas->mapToGlobal(QPointF(cell)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &press);
  EXPECT_EQ(Cells(1), (std::vector<uint8_t>{138, 139, 170, 65}));
  Undo();
  EXPECT_EQ(Cells(1)[3], 171);

  Click("btnDelete");
  EXPECT_EQ(Count(), 1);
  Undo();
  EXPECT_EQ(Count(), 2);
}

TEST_F(TilesTest, ATileIsDrawnWithItsCharactersAsTheSetShowsThem) {
  Child = New();
  TCharsetDocument& doc = Child->Document();
  // Character 1 covers x 8 to 15, so this lights its column 3.
  doc.SetBit(8 + 3, 0, 1);  // character 1, top row
  doc.ColorRAM[CellIndex(1, 0)] = 2;
  doc.SetSlotColor(0, 6);
  TTileSet set;
  set.Width = 2;
  set.Height = 1;
  set.Tiles = {TTile{{0, 1}, 0, 0, ""}};
  const QImage image = TileImage(doc, set, 0);
  ASSERT_EQ(image.size(), QSize(16, 8));
  auto rgb = [](int index) {
    const TRgb c = PaletteColor(uint8_t(index));
    return qRgb(c.r, c.g, c.b);
  };
  EXPECT_EQ(image.pixel(8 + 3, 0), rgb(2));
  EXPECT_EQ(image.pixel(8 + 4, 0), rgb(6));
  // Character 0 is blank, so the same column there shows the background color 6.
  EXPECT_EQ(image.pixel(3, 0), rgb(6));
  set.ColoredPerTile = true;  // the tile's color instead of the character's
  set.Tiles[0].Color = 5;
  EXPECT_EQ(TileImage(doc, set, 0).pixel(8 + 3, 0), rgb(5));
}

}  // namespace
