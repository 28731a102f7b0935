// The paste placement as the user sees it: while the target follows the pointer the picture shows
// the content pasted there, in its own colors and mixed as the mode mixes it, and the document is
// untouched until the click; a withdrawal shows the document again. By pixels, or by whole cells
// with "Snap Paste to Cells".
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <functional>
#include <vector>

#include "render/CellLook.h"
#include "shell/ShellFixture_test.h"

namespace {

class PastePreviewTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    QApplication::clipboard()->clear();
    Child = New();
    ASSERT_NE(Child, nullptr);
    Grid = Child->CharsetGrid();
    Child->SetZoom(2);
  }
  void Snap(bool on) {
    TGlobalOptions options = Main->GlobalOptions();
    options.SnapPasteToCells = on;
    Main->SetGlobalOptions(options);
  }
  void Run(const char* command) {
    Main->UpdateCommands();
    Child->Action(command)->trigger();
  }
  // The control point inside display pixel (x, y).
  QPoint At(int x, int y) const { return Grid->PixelRectToScreenRect(QRect(x, y, 1, 1)).center(); }
  void Move(QPoint p) { emit Grid->OnMouseMove(Grid, Qt::NoButton, Qt::NoModifier, p.x(), p.y()); }
  void Click(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    Move(p);
    emit Grid->OnMouseDown(Grid, button, Qt::NoModifier, p.x(), p.y());
    emit Grid->OnMouseUp(Grid, button, Qt::NoModifier, p.x(), p.y());
  }
  // Every display pixel's palette index as the picture holds it now.
  std::vector<int> Picture() {
    Grid->ComputeDisplayColors();
    std::vector<int> pixels;
    for (int y = 0; y < kDisplayHeight; ++y)
      for (int x = 0; x < kDisplayWidth; ++x) pixels.push_back(Grid->GetPixel(x, y));
    return pixels;
  }
  // Whether the picture shows exactly the document (in multicolor its pairs' left columns).
  bool PictureShowsTheDocument() {
    Grid->ComputeDisplayColors();
    const int step = Child->Multicolor() ? 2 : 1;
    for (int y = 0; y < kDisplayHeight; ++y)
      for (int x = 0; x < kDisplayWidth; x += step)
        if (Grid->GetPixel(x, y) != DisplayColor(Child->Document(), x, y)) return false;
    return true;
  }
  std::string UndoName() const {
    std::string_view name;
    Child->UndoBuffer().UndoName(name);
    return std::string(name);
  }
  // Two cells of content at the top left, a checkerboard with color RAM 7 and 5, on the
  // clipboard; below it, where the targets are, a diagonal in the clear color for the mixing
  // modes to meet.
  void CopyContent() {
    TCharsetDocument& doc = Child->Document();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) doc.SetBit(x, y, (x / 2 + y) % 2);
    doc.ColorRAM[CellIndex(0, 0)] = 7;
    doc.ColorRAM[CellIndex(1, 0)] = 5;
    Grid->SetSelection(0, 0, 1, 0);
    Run("actionCopy");
    Grid->SetCharFocus(0, 0);
    for (int i = 0; i < 40; ++i) doc.SetBit(40 + i, 16 + i % 24, 1);
    doc.ClearModified();
  }

  TMDIChild* Child = nullptr;
  TC64CharsetGrid* Grid = nullptr;
};

// What the picture shows during the placement is what the click leaves; the document, its color
// RAM, its Modified flag and the undo history stay as they were until then.
TEST_F(PastePreviewTest, ThePreviewIsWhatTheClickGivesAndTheDocumentWaitsForTheClick) {
  struct TCase {
    const char* command;
    bool multicolor;
    bool snap;
    QPoint pointer;  // display pixel
    const char* step;
  };
  const TCase cases[] = {
      {"actionPaste", false, false, {45, 19}, "Paste"},
      {"actionOver", false, false, {45, 19}, "Mix"},
      {"actionUnder", false, false, {45, 19}, "Mix"},
      {"actionXOR", false, false, {45, 19}, "Mix"},
      {"actionPaste", true, false, {45, 19}, "Paste"},
      {"actionOver", true, false, {45, 19}, "Mix"},
      {"actionUnder", true, true, {45, 19}, "Mix"},
      {"actionXOR", true, true, {250, 60}, "Mix"},  // clipped at the display's edge
      {"actionPaste", false, true, {45, 19}, "Paste"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.command << " multicolor " << c.multicolor << " snap " << c.snap);
    Child->SetMulticolor(c.multicolor);
    Child->Document().PixelPlane.fill(0);
    CopyContent();
    Snap(c.snap);
    const TPixelPlane plane = Child->Document().PixelPlane;
    const TColorRAM colorRAM = Child->Document().ColorRAM;
    const std::string undo = UndoName();
    const std::vector<int> before = Picture();

    Run(c.command);
    Move(At(c.pointer.x() - 20, c.pointer.y() - 10));  // a target on the way
    Move(At(c.pointer.x(), c.pointer.y()));
    const std::vector<int> preview = Picture();
    EXPECT_NE(preview, before);
    EXPECT_EQ(Child->Document().PixelPlane, plane);
    EXPECT_EQ(Child->Document().ColorRAM, colorRAM);
    EXPECT_FALSE(Child->Document().Modified());
    EXPECT_EQ(UndoName(), undo);

    Click(At(c.pointer.x(), c.pointer.y()));
    EXPECT_EQ(UndoName(), c.step);
    EXPECT_NE(Child->Document().PixelPlane, plane);
    EXPECT_TRUE(PictureShowsTheDocument());
    EXPECT_EQ(Picture(), preview);
  }
}

TEST_F(PastePreviewTest, AWithdrawalShowsTheDocumentAgain) {
  CopyContent();
  const TPixelPlane plane = Child->Document().PixelPlane;
  const std::vector<int> before = Picture();
  auto escape = [this] {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(Grid, &key);
  };
  auto rightClick = [this] { Click(At(3, 3), Qt::RightButton); };
  auto undo = [this] {
    Child->UndoBuffer().RecordAction(uaPen);  // something to undo, which stays
    Run("actionUndo");
  };
  auto otherCommand = [this] { Run("actionCopy"); };
  const std::vector<std::pair<const char*, std::function<void()>>> withdrawals = {
      {"Escape", escape}, {"right click", rightClick}, {"Undo", undo}, {"Copy", otherCommand}};
  for (const auto& [name, withdraw] : withdrawals) {
    for (const char* command : {"actionPaste", "actionXOR"}) {
      SCOPED_TRACE(testing::Message() << command << ", " << name);
      Run(command);
      Move(At(44, 20));
      ASSERT_NE(Picture(), before);
      withdraw();
      EXPECT_EQ(Child->PendingTool(), nullptr);
      EXPECT_TRUE(PictureShowsTheDocument());
      EXPECT_EQ(Picture(), before);
      EXPECT_EQ(Child->Document().PixelPlane, plane);
      EXPECT_FALSE(Grid->WantedOverlay().Color == TColor(0x00FFFF));
    }
  }
}

// The target by pixels (the pair's left column in multicolor) or, snapped, by cells; the yellow
// outline goes round the content's pixels or the cells it reaches, and the click pastes there.
TEST_F(PastePreviewTest, SnapPasteToCellsChoosesCellsOrPixels) {
  struct TCase {
    bool snap;
    bool multicolor;
    QPoint pointer;
    QPoint target;
    QRect frame;  // display pixels the outline goes round
  };
  const TCase cases[] = {
      {false, false, {13, 10}, {13, 10}, QRect(13, 10, 16, 8)},
      {false, true, {13, 10}, {12, 10}, QRect(12, 10, 16, 8)},
      {false, false, {250, 60}, {250, 60}, QRect(250, 60, 16, 8)},  // past the edge
      {true, false, {13, 10}, {8, 8}, QRect(8, 8, 16, 8)},
      {true, true, {13, 10}, {8, 8}, QRect(8, 8, 16, 8)},
      {true, false, {250, 60}, {248, 56}, QRect(248, 56, 16, 8)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "snap " << c.snap << " multicolor " << c.multicolor << " at "
                                    << c.pointer.x() << "," << c.pointer.y());
    Child->SetMulticolor(c.multicolor);
    Child->Document().PixelPlane.fill(0);
    CopyContent();
    Child->Document().PixelPlane.fill(0);
    Snap(c.snap);
    Run("actionPaste");
    Move(At(c.pointer.x(), c.pointer.y()));
    EXPECT_EQ(Grid->Placement().Pixel, c.target);
    EXPECT_EQ(Grid->Placement().Cell, QPoint(c.target.x() / 8, c.target.y() / 8));
    EXPECT_EQ(Grid->WantedOverlay().Rect, Grid->PixelRectToScreenRect(c.frame));
    Click(At(c.pointer.x(), c.pointer.y()));
    // The content's first column (0, 1, 0, 1, ... downwards from its top) at the target.
    const TCharsetDocument& doc = Child->Document();
    for (int y = 0; y < 8 && c.target.y() + y < kDisplayHeight; ++y)
      EXPECT_EQ(doc.GetBit(c.target.x(), c.target.y() + y), y % 2) << y;
    if (c.target.x() > 0) {
      EXPECT_EQ(doc.GetBit(c.target.x() - 1, c.target.y() + 1), 0);
    }
    EXPECT_EQ(doc.ColorRAM[CellIndex(c.target.x() / 8, c.target.y() / 8)], 7);
  }
}

// A target that moves repaints the cells it left and the ones it reaches, not the picture.
TEST_F(PastePreviewTest, MovingTheTargetRendersOnlyWhereItWasAndIs) {
  Snap(false);
  CopyContent();
  // Until the window is on the screen and has been painted, so that a repaint paints.
  QEventLoop settle;
  QTimer::singleShot(300, &settle, &QEventLoop::quit);
  settle.exec();
  Run("actionPaste");
  Move(At(100, 30));
  Grid->repaint();
  Move(At(104, 33));
  Grid->repaint();
  const QRect rendered = Grid->PaintStats().LastRendered;
  ASSERT_FALSE(rendered.isEmpty());
  const QRect both = Grid->PixelRectToScreenRect(QRect(QPoint(100, 30), QPoint(104 + 15, 33 + 7)));
  EXPECT_TRUE(both.contains(rendered))
      << rendered.x() << "," << rendered.y() << " " << rendered.width() << "x" << rendered.height();
}

}  // namespace
