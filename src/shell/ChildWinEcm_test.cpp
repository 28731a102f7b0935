// Extended color mode in the desktop program as the user reaches it: the Charset menu's item and
// its undo step, the mode panel, painting with the mouse in each bank, and $D024 in the Colors
// window.
#include <QMouseEvent>

#include "render/CellLook.h"
#include "shell/ShellFixture_test.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolIds.h"

namespace {

// Drives the mode from the outside: each test starts with a new document window at zoom 2,
// switches the mode through its menu action, then feeds mouse events straight to the widgets and
// reads the outcome from the document, the grid and the tool windows. Picture coordinates are
// turned into widget points by the helpers, so the tests speak in display pixels.
class EcmShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Child = New();
    ASSERT_NE(Child, nullptr);
    Grid = Child->CharsetGrid();
    Child->SetZoom(2);
  }
  TCharsetDocument& Doc() { return Child->Document(); }
  QPoint At(int x, int y) const { return Grid->PixelRectToScreenRect(QRect(x, y, 1, 1)).center(); }
  // b is the button that changed and held the buttons down after the change, so a press lists its
  // own button and a release lists none. sendEvent delivers synchronously, which lets a test check
  // the result on the next line.
  void Send(QWidget* to, QEvent::Type type, QPoint pos, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(pos), QPointF(to->mapToGlobal(pos)), b, held, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
  }
  void Click(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    Send(Grid, QEvent::MouseButtonPress, At(x, y), b, b);
    Send(Grid, QEvent::MouseButtonRelease, At(x, y), b, Qt::NoButton);
  }
  // A failed ASSERT here leaves only this helper; the calling test runs on.
  void TurnEcm() {
    QAction* action = Child->Action("actionEcm");
    ASSERT_NE(action, nullptr);
    action->trigger();
  }

  TMDIChild* Child = nullptr;
  TC64CharsetGrid* Grid = nullptr;
};

TEST_F(EcmShellTest, TheMenuItemIsAnUndoStepThatBringsMulticolorBack) {
  Child->UserSetMulticolor(true);
  EXPECT_EQ(Main->StatusText(3), "Multicolor");
  TurnEcm();
  EXPECT_TRUE(Child->Ecm());
  EXPECT_FALSE(Child->Multicolor());
  EXPECT_TRUE(Child->Action("actionEcm")->isChecked());
  EXPECT_FALSE(Child->Action("actionMulticolor")->isChecked());
  EXPECT_EQ(Main->StatusText(3), "ECM");
  EXPECT_FALSE(Grid->Renderer().Multicolor()) << "ECM shows hi-res cells";
  EXPECT_TRUE(Main->DefaultAttributes().Ecm) << "the next new document starts in ECM";
  EXPECT_FALSE(Main->DefaultAttributes().Multicolor);
  // UserSetEcm opens its step before SetEcm clears multicolor, so one Undo has to restore both
  // flags.
  Child->Undo();
  EXPECT_FALSE(Child->Ecm());
  EXPECT_TRUE(Child->Multicolor());
  EXPECT_EQ(Main->StatusText(3), "Multicolor");
  Child->Redo();
  EXPECT_TRUE(Child->Ecm());
  EXPECT_EQ(Main->StatusText(3), "ECM");
  // Multicolor asked for leaves ECM.
  Child->Action("actionMulticolor")->trigger();
  EXPECT_FALSE(Child->Ecm());
  EXPECT_TRUE(Child->Multicolor());
}

TEST_F(EcmShellTest, ThePenInAnyBankPaintsTheImageAllFourShowAndUndoTakesItBack) {
  TurnEcm();
  Main->EnsureToolForm().SelectTool(kToolPen);
  // A bank is 64 characters, two rows of 32 cells, hence 16 pixels high.
  for (int bank = 0; bank < 4; ++bank) {
    // Character 7 of the bank's first cell row, its pixel (3, 4).
    const int x = 8 * 7 + 3, y = 16 * bank + 4;
    Click(x, y);
    // For bank 2 the click lands on (59, 36), over character 135, yet the bit is expected in row
    // 4, within character 7.
    EXPECT_EQ(Doc().PixelPlane[PlaneIndex(x, 4)], 1) << "bank " << bank;
    for (int other = 0; other < 4; ++other)
      EXPECT_EQ(DisplayColor(Doc(), x, 16 * other + 4), Doc().ColorRAM[CellIndex(7, 2 * other)])
          << "painted in bank " << bank << ", shown in bank " << other;
    // Every pass uses the same pixel, so it must be clear again before the next bank is tried.
    Child->Undo();
    EXPECT_EQ(Doc().PixelPlane[PlaneIndex(x, 4)], 0) << "bank " << bank;
    for (int other = 0; other < 4; ++other)
      EXPECT_EQ(DisplayColor(Doc(), x, 16 * other + 4),
                Doc().SlotColor(EcmBackgroundSlot(64 * other)))
          << "bank " << other;
  }
}

TEST_F(EcmShellTest, TheColorsWindowGivesD024AFifthSwatchInEcm) {
  TColorForm& colors = Main->EnsureColorForm();
  QWidget* swatch = colors.findChild<QWidget*>("pnlD024");
  ASSERT_NE(swatch, nullptr);
  // isHidden reports the widget's own state; isVisible would also depend on whether its window is
  // shown.
  EXPECT_TRUE(swatch->isHidden());
  const int hiresHeight = colors.height();
  TurnEcm();
  EXPECT_FALSE(swatch->isHidden());
  EXPECT_FALSE(colors.findChild<QWidget*>("pnlD023")->isHidden());
  EXPECT_GT(colors.height(), hiresHeight);
  // This counts positions in the window, while CurrentColorSlot returns the document's slot for
  // that position.
  colors.SelectSlot(4);
  EXPECT_EQ(colors.CurrentColorSlot(), kD024Slot);
  QWidget* selector = colors.findChild<QWidget*>("ColorSelector");
  // Palette index 9 (row 2, column 1), as the tools test picks it.
  Send(selector, QEvent::MouseButtonPress, QPoint(30, 50), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(Doc().D024, 9);
  // Pixel (0, 48) belongs to character 192, the first of bank 3, and is unset, so the background
  // shows.
  EXPECT_EQ(DisplayColor(Doc(), 0, 16 * 3), 9) << "bank 3 shows $D024";
  EXPECT_TRUE(Doc().Modified());
  Child->UserSetEcm(false);
  EXPECT_TRUE(swatch->isHidden());
  EXPECT_EQ(colors.SelectedSlot(), 0) << "the swatch went with the mode";
  EXPECT_EQ(colors.height(), hiresHeight);
}

TEST_F(EcmShellTest, ThePickToolNamesTheBackgroundOfTheBankPicked) {
  TurnEcm();
  TColorForm& colors = Main->EnsureColorForm();
  Main->EnsureToolForm().SelectTool(kToolPick);
  Doc().PixelPlane[PlaneIndex(8 * 3 + 1, 1)] = 1;  // character 3, pixel (1, 1)
  const struct {
    int x, y;
    // Neighboring cases expect different slots, so a click that selects nothing fails. The last
    // case hits the set pixel through bank 2 and expects the cell's color instead of a background.
    int windowSlot;
  } cases[] = {{8 * 3 + 2, 16 * 1 + 1, 2}, {8 * 3 + 2, 16 * 3 + 1, 4}, {8 * 3 + 2, 1, 1},
               {8 * 3 + 1, 16 * 2 + 1, 0}};
  for (const auto& c : cases) {
    Click(c.x, c.y);
    EXPECT_EQ(colors.SelectedSlot(), c.windowSlot) << c.x << "," << c.y;
  }
}

}  // namespace
