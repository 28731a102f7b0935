// The clipboard in the program: Cut, Copy, Paste with and without Quick Paste, the placement with
// the mouse and its withdrawal, the mixing pastes, Paste New, Copy Text and the enabled states.
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>

#include "shell/GridClipboard.h"
#include "shell/ShellFixture_test.h"
#include "shell/tools/PastePlacement.h"
#include "shell/dialogs/CopyTextForm.h"

namespace {

class ClipboardTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    QApplication::clipboard()->clear();
    // These cases place by whole cells (the default, set here so they never depend on it); the
    // placement by pixels has cases of its own (PastePreview_test.cpp).
    TGlobalOptions options = Main->GlobalOptions();
    options.SnapPasteToCells = true;
    Main->SetGlobalOptions(options);
  }
  // As the event loop does: the command states are brought up to date before the user can click.
  void Run(QAction* action) {
    Main->UpdateCommands();
    action->trigger();
  }
  static QString UndoCaption(TMDIChild* child) {
    child->ActionListUpdate();
    return child->Action("actionUndo")->text();
  }
  // The control point at the centre of display cell (column, row).
  static QPoint CellPoint(TMDIChild* child, int column, int row) {
    return child->CharsetGrid()->PixelRectToScreenRect(QRect(8 * column + 3, 8 * row + 3, 1, 1))
        .topLeft();
  }
  static void Press(TMDIChild* child, Qt::MouseButton button, QPoint at) {
    TC64CharsetGrid* grid = child->CharsetGrid();
    emit grid->OnMouseMove(grid, Qt::NoButton, Qt::NoModifier, at.x(), at.y());
    emit grid->OnMouseDown(grid, button, Qt::NoModifier, at.x(), at.y());
    emit grid->OnMouseUp(grid, button, Qt::NoModifier, at.x(), at.y());
  }
  // A document with an "L" of pixels in display cell (0, 0) and color RAM 7 there; the focus
  // stays on that cell, so it is the working area.
  TMDIChild* Source() {
    TMDIChild* child = New();
    TCharsetDocument& doc = child->Document();
    for (int y = 0; y < 8; ++y) doc.SetBit(0, y, 1);
    for (int x = 0; x < 8; ++x) doc.SetBit(x, 7, 1);
    doc.ColorRAM[CellIndex(0, 0)] = 7;
    return child;
  }
  static bool HasL(const TCharsetDocument& doc, int left, int top) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (doc.GetBit(left + x, top + y) != ((x == 0 || y == 7) ? 1 : 0)) return false;
    return true;
  }
};

TEST_F(ClipboardTest, CopyThenPasteNewOpensTheContentAtTheTopLeftWithoutUndo) {
  TMDIChild* source = Source();
  Run(source->Action("actionCopy"));
  EXPECT_TRUE(Main->ClipboardHasCharset());
  EXPECT_EQ(Caption(source), "Untitled 1");

  Main->UpdateCommands();
  ASSERT_TRUE(Main->Action("actionPasteNew")->isEnabled());
  Run(Main->Action("actionPasteNew"));
  TMDIChild* pasted = Main->ActiveChild();
  ASSERT_NE(pasted, source);
  EXPECT_EQ(Caption(pasted), "Untitled 3");  // named after it exists: it counts itself
  EXPECT_TRUE(HasL(pasted->Document(), 0, 0));
  EXPECT_EQ(pasted->Document().ColorRAM[CellIndex(0, 0)], 7);
  EXPECT_EQ(UndoCaption(pasted), "&Undo ");
  EXPECT_TRUE(Prompts.Errors.isEmpty());
}

TEST_F(ClipboardTest, CutRecordsCutClearsThePixelsAndKeepsTheColorRam) {
  TMDIChild* child = Source();
  Run(child->Action("actionCut"));
  EXPECT_EQ(UndoCaption(child), "&Undo Cut");
  EXPECT_EQ(child->Document().GetBit(0, 0), 0);
  EXPECT_EQ(child->Document().GetBit(7, 7), 0);
  EXPECT_EQ(child->Document().ColorRAM[CellIndex(0, 0)], 7);
  // What was cut is on the clipboard.
  Run(Main->Action("actionPasteNew"));
  EXPECT_TRUE(HasL(Main->ActiveChild()->Document(), 0, 0));
  child->Undo();
  EXPECT_TRUE(HasL(child->Document(), 0, 0));
}

TEST_F(ClipboardTest, PasteCommandsAreEnabledExactlyWhileTheClipboardHoldsOurContent) {
  TMDIChild* child = Source();
  child->ActionListUpdate();
  for (QAction* a : {child->Action("actionPaste"), child->Action("actionOver"), child->Action("actionUnder"), child->Action("actionXOR"),
                     Main->Action("actionPasteNew")}) {
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  }
  EXPECT_TRUE(child->Action("actionCut")->isEnabled());
  EXPECT_TRUE(child->Action("actionCopy")->isEnabled());
  Run(child->Action("actionCopy"));
  child->ActionListUpdate();
  for (QAction* a : {child->Action("actionPaste"), child->Action("actionOver"), child->Action("actionUnder"), child->Action("actionXOR"),
                     Main->Action("actionPasteNew")}) {
    EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  }
  // Another program's text replaces it.
  QApplication::clipboard()->setText("hello");
  child->ActionListUpdate();
  EXPECT_FALSE(child->Action("actionPaste")->isEnabled());
  // A paste placement cannot start then, and leaves nothing pending.
  child->BeginMix(1);
  EXPECT_EQ(child->PendingTool(), nullptr);
  EXPECT_FALSE(child->CharsetGrid()->Placement().Active);
}

TEST_F(ClipboardTest, QuickPastePastesAtTheWorkingAreaAtOnce) {
  TGlobalOptions options = Main->GlobalOptions();
  options.QuickPaste = true;
  Main->SetGlobalOptions(options);
  TMDIChild* child = Source();
  Run(child->Action("actionCopy"));
  child->CharsetGrid()->SetCharFocus(5, 2);
  Run(child->Action("actionPaste"));
  EXPECT_EQ(child->PendingTool(), nullptr);
  EXPECT_TRUE(HasL(child->Document(), 40, 16));
  EXPECT_EQ(child->Document().ColorRAM[CellIndex(5, 2)], 7);
  EXPECT_EQ(UndoCaption(child), "&Undo Paste");
}

// A picture another program copied: Paste is enabled and pastes it as our content pastes, in the
// document's mode, dithered as "Dither on Paste" says.
TEST_F(ClipboardTest, APictureFromAnotherProgramPastes) {
  TMDIChild* child = New();
  child->SetSlotColor(0, 0);
  child->ActionListUpdate();
  EXPECT_FALSE(child->Action("actionPaste")->isEnabled());
  // 20 x 9: a white column at x = 0 and a red cell's worth of the rest; cut to what the set holds.
  QImage picture(20, 9, QImage::Format_RGB32);
  picture.fill(QColor(0, 0, 0));
  for (int y = 0; y < 9; ++y) picture.setPixelColor(0, y, QColor(255, 255, 255));
  for (int x = 8; x < 16; ++x) picture.setPixelColor(x, 0, QColor(120, 120, 120));
  for (const bool quick : {true, false})
    for (const bool dither : {false, true}) {
      SCOPED_TRACE(testing::Message() << "quick " << quick << " dither " << dither);
      TGlobalOptions options = Main->GlobalOptions();
      options.QuickPaste = quick;
      options.DitherOnPaste = dither;
      Main->SetGlobalOptions(options);
      child->Document().PixelPlane.fill(0);
      QApplication::clipboard()->setImage(picture);
      child->ActionListUpdate();
      ASSERT_TRUE(child->Action("actionPaste")->isEnabled());
      child->CharsetGrid()->SetCharFocus(2, 1);
      Run(child->Action("actionPaste"));
      if (!quick) Press(child, Qt::LeftButton, CellPoint(child, 2, 1));
      EXPECT_EQ(child->PendingTool(), nullptr);
      EXPECT_EQ(UndoCaption(child), "&Undo Paste");
      const TCharsetDocument& doc = child->Document();
      for (int y = 0; y < 9; ++y) EXPECT_EQ(doc.GetBit(16, 8 + y), 1) << y;  // the white column
      EXPECT_EQ(doc.GetBit(17, 8), 0);
      EXPECT_EQ(doc.GetBit(16, 17), 0);  // below the picture
      int gray = 0;
      for (int x = 24; x < 32; ++x) gray += doc.GetBit(x, 8);
      EXPECT_EQ(gray > 0, dither);  // 120 is nearer black; only diffusion sets some
      EXPECT_EQ(doc.ColorRAM[CellIndex(2, 1)], 1);
    }
}

TEST_F(ClipboardTest, PlacementFollowsThePointerAndALeftClickPlacesIt) {
  TMDIChild* child = Source();
  TC64CharsetGrid* grid = child->CharsetGrid();
  Run(child->Action("actionCopy"));
  Run(child->Action("actionPaste"));
  EXPECT_EQ(child->PendingTool(), &child->PastePlacement());
  EXPECT_TRUE(grid->Placement().Active);
  EXPECT_FALSE(grid->Placement().Known);
  EXPECT_TRUE(grid->hasMouseTracking());  // moves without a button reach the target too

  const QPoint target = CellPoint(child, 3, 1);
  emit grid->OnMouseMove(grid, Qt::NoButton, Qt::NoModifier, target.x(), target.y());
  EXPECT_TRUE(grid->Placement().Known);
  EXPECT_EQ(grid->Placement().Cell, QPoint(3, 1));
  EXPECT_EQ(grid->Placement().EndCell, QPoint(3, 1));
  EXPECT_EQ(grid->WantedOverlay().Color, TColor(0x00FFFF));  // the yellow target

  Press(child, Qt::LeftButton, target);
  EXPECT_EQ(child->PendingTool(), nullptr);
  EXPECT_FALSE(grid->Placement().Active);
  EXPECT_TRUE(HasL(child->Document(), 24, 8));
  EXPECT_EQ(child->Document().ColorRAM[CellIndex(3, 1)], 7);
  EXPECT_EQ(UndoCaption(child), "&Undo Paste");
  // The placement no longer follows the pointer: a move after the click changes neither the
  // target nor the document.
  const TPixelPlane placed = child->Document().PixelPlane;
  const QPoint elsewhere = CellPoint(child, 10, 5);
  emit grid->OnMouseMove(grid, Qt::NoButton, Qt::NoModifier, elsewhere.x(), elsewhere.y());
  EXPECT_FALSE(grid->Placement().Active);
  EXPECT_FALSE(grid->Placement().Known);
  EXPECT_EQ(grid->Placement().Cell, QPoint(3, 1));
  EXPECT_NE(grid->WantedOverlay().Color, TColor(0x00FFFF));
  EXPECT_EQ(child->Document().PixelPlane, placed);
  EXPECT_EQ(child->Document().ColorRAM[CellIndex(10, 5)], 1);  // the clear color, as it was
  EXPECT_EQ(UndoCaption(child), "&Undo Paste");
}

TEST_F(ClipboardTest, MixingPlacementsRecordMixAndLeaveTheColorRam) {
  TMDIChild* child = Source();
  Run(child->Action("actionCopy"));
  child->Document().SetBit(24 + 5, 8 + 2, 1);  // a pixel Over keeps
  Run(child->Action("actionOver"));
  EXPECT_EQ(child->PastePlacement().Mode, 1);
  Press(child, Qt::LeftButton, CellPoint(child, 3, 1));
  EXPECT_EQ(child->Document().GetBit(24, 8), 1);
  EXPECT_EQ(child->Document().GetBit(24 + 5, 8 + 2), 1);
  EXPECT_NE(child->Document().ColorRAM[CellIndex(3, 1)], 7);
  EXPECT_EQ(UndoCaption(child), "&Undo Mix");

  // XOR at the same place twice gives the picture back.
  Run(child->Action("actionXOR"));
  Press(child, Qt::LeftButton, CellPoint(child, 3, 1));
  EXPECT_EQ(child->Document().GetBit(24, 8), 0);
  Run(child->Action("actionXOR"));
  Press(child, Qt::LeftButton, CellPoint(child, 3, 1));
  EXPECT_EQ(child->Document().GetBit(24, 8), 1);
  EXPECT_EQ(child->Document().GetBit(24 + 5, 8 + 2), 1);
}

TEST_F(ClipboardTest, RightClickEscapeAndUndoWithdrawThePlacement) {
  TMDIChild* child = Source();
  TC64CharsetGrid* grid = child->CharsetGrid();
  Run(child->Action("actionCopy"));
  const TPixelPlane before = child->Document().PixelPlane;

  Run(child->Action("actionPaste"));
  Press(child, Qt::RightButton, CellPoint(child, 3, 1));
  EXPECT_EQ(child->PendingTool(), nullptr);
  EXPECT_FALSE(grid->Placement().Active);
  EXPECT_EQ(grid->Placement().Source, nullptr);
  EXPECT_EQ(child->Document().PixelPlane, before);
  EXPECT_EQ(UndoCaption(child), "&Undo ");

  Run(child->Action("actionUnder"));
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(grid, &escape);
  EXPECT_EQ(child->PendingTool(), nullptr);
  EXPECT_FALSE(grid->Placement().Active);

  // Undo during a placement withdraws it and nothing else; the next Undo goes back a step.
  Run(child->Action("actionPaste"));
  Press(child, Qt::LeftButton, CellPoint(child, 3, 1));
  Run(child->Action("actionPaste"));
  Run(child->Action("actionUndo"));
  EXPECT_EQ(child->PendingTool(), nullptr);
  EXPECT_FALSE(grid->Placement().Active);
  EXPECT_TRUE(HasL(child->Document(), 24, 8));
  Run(child->Action("actionUndo"));
  EXPECT_EQ(child->Document().PixelPlane, before);
}

TEST_F(ClipboardTest, PlacementFunctionsClipAtTheDisplayEdge) {
  TMDIChild* child = Source();
  TC64CharsetGrid* grid = child->CharsetGrid();
  child->CharsetGrid()->SetSelection(0, 0, 1, 0);  // two cells wide
  Run(child->Action("actionCopy"));
  BeginPastePlacement(*grid, Main->CharsetClipboard(), 0);
  // A point right of the picture counts as the last column.
  const QPoint last = CellPoint(child, 31, 7);
  MovePastePlacement(*grid, last.x() + 500, last.y() + 500);
  EXPECT_EQ(grid->Placement().Cell, QPoint(31, 7));
  EXPECT_EQ(grid->Placement().EndCell, QPoint(32, 7));  // the target may pass the edge
  CommitPastePlacement(*grid);
  EXPECT_FALSE(grid->Placement().Active);
  EXPECT_TRUE(HasL(child->Document(), 248, 56));
}

TEST_F(ClipboardTest, CopyTextPutsTheGlyphsOfTheSetOnTheClipboard) {
  TMDIChild* child = New();
  TCharsetDocument& doc = child->Document();
  doc.SetBit(8 * 1 + 2, 3, 1);                  // character 1 ("a")
  doc.SetBit(8 * (66 % 32) + 4, 8 * 2 + 5, 1);  // character 66 ("B")
  Prompts.DialogHandler = [](QDialog* dialog) {
    auto* form = qobject_cast<TCopyTextForm*>(dialog);
    if (!form) return int(QDialog::Rejected);
    form->SetTextToClipboard("aB");
    return int(QDialog::Accepted);
  };
  Run(child->Action("actionCopyText"));
  ASSERT_EQ(Prompts.DialogsRun.size(), 1);
  EXPECT_EQ(Prompts.DialogsRun[0], &Main->EnsureCopyTextForm());
  EXPECT_EQ(Main->CharsetClipboard().SpanX, 15);
  EXPECT_EQ(Main->CharsetClipboard().SpanY, 7);
  EXPECT_EQ(UndoCaption(child), "&Undo ");

  Run(Main->Action("actionPasteNew"));
  const TCharsetDocument& pasted = Main->ActiveChild()->Document();
  EXPECT_EQ(pasted.GetBit(2, 3), 1);
  EXPECT_EQ(pasted.GetBit(8 + 4, 5), 1);
  EXPECT_EQ(pasted.ColorRAM[CellIndex(0, 0)], 1);

  // Cancel leaves the clipboard as it was.
  Prompts.DialogHandler = [](QDialog*) { return int(QDialog::Rejected); };
  Run(child->Action("actionCopy"));
  Run(child->Action("actionCopyText"));
  EXPECT_EQ(Main->CharsetClipboard().SpanX, 7);
}

}  // namespace
