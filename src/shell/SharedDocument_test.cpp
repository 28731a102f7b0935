// One document in two charset grids: the document window's own and a second grid given the same
// document. What the user does in the window (a pen stroke, an effect, a paste, an Undo) shows in
// the other grid, which repaints only what changed. And an edit that throws leaves the document
// as it was.
#include <QMouseEvent>
#include <QPaintEvent>
#include <stdexcept>

#include "document/DocumentState.h"
#include "shell/CharsetSession.h"
#include "shell/EditStep.h"
#include "shell/ShellFixture_test.h"
#include "shell/palettes/PaletteHost.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolIds.h"

namespace {

// The region a widget was asked to paint, over all its paints.
class TPaintRegions : public QObject {
 public:
  explicit TPaintRegions(QWidget& widget) { widget.installEventFilter(this); }
  QRegion All;
  int Paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++Paints;
      All |= static_cast<QPaintEvent*>(event)->region();
    }
    return false;
  }
};

class SharedDocumentTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Child = New();
    ASSERT_NE(Child, nullptr);
    Child->SetZoom(2);
    TGlobalOptions options = Main->GlobalOptions();
    options.SnapPasteToCells = true;
    options.QuickPaste = false;
    Main->SetGlobalOptions(options);
    // The second view: another zoom, so its control pixels are not the window's.
    Other = std::make_unique<TC64CharsetGrid>();
    Other->SetDocument(Child->Session().SharedDocument());
    Other->SetZoom(3);
    Other->resize(kDisplayWidth * 3, kDisplayHeight * 3);
    Other->show();
    Settle();
  }
  void TearDown() override {
    Other.reset();
    ShellTest::TearDown();
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  void Send(QEvent::Type type, int x, int y, Qt::MouseButton b, Qt::MouseButtons held) {
    TC64CharsetGrid* grid = Child->CharsetGrid();
    const QPoint pos = grid->PixelRectToScreenRect(QRect(x, y, 1, 1)).center();
    QMouseEvent event(type, QPointF(pos), QPointF(grid->mapToGlobal(pos)), b, held, Qt::NoModifier);
    QApplication::sendEvent(grid, &event);
  }
  // Display pixels as the other grid's control pixels.
  QRegion OnOther(QRect pixels) const { return QRegion(Other->PixelRectToScreenRect(pixels)); }
  // Whether the other grid's picture shows what the document window's shows.
  bool PicturesAgree() {
    Child->CharsetGrid()->ComputeDisplayColors();
    Other->ComputeDisplayColors();
    for (int y = 0; y < kDisplayHeight; ++y)
      for (int x = 0; x < kDisplayWidth; ++x)
        if (Child->CharsetGrid()->GetPixel(x, y) != Other->GetPixel(x, y)) return false;
    return true;
  }

  TMDIChild* Child = nullptr;
  std::unique_ptr<TC64CharsetGrid> Other;
};

TEST_F(SharedDocumentTest, StrokeEffectPasteAndUndoInTheWindowShowInTheOtherGrid) {
  EXPECT_EQ(&Other->Document(), &Child->Document());

  // A pen stroke along three pixels of row 3.
  Main->EnsureToolForm().SelectTool(kToolPen);
  {
    TPaintRegions paints(*Other);
    Send(QEvent::MouseButtonPress, 3, 3, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, 4, 3, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseMove, 5, 3, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, 5, 3, Qt::LeftButton, Qt::NoButton);
    Settle();
    EXPECT_EQ(paints.All, OnOther(QRect(3, 3, 3, 1)));
    EXPECT_TRUE(PicturesAgree());
  }

  // An effect on the focused cell, (0, 0): Invert changes that cell alone.
  {
    TPaintRegions paints(*Other);
    TEffectRequest invert;
    invert.ActionId = uaInvert;
    invert.Kind = ekInvert;
    Child->ApplyEffect(invert);
    Settle();
    EXPECT_EQ(Child->Document().GetBit(0, 0), 1);
    EXPECT_EQ(paints.All, OnOther(QRect(0, 0, 8, 8)));
    EXPECT_TRUE(PicturesAgree());
  }

  // A paste of that cell at cell (4, 1): while it is placed only the window shows it, the click
  // shows it in the other grid, at the target's cell alone.
  {
    Main->UpdateCommands();
    Child->Action("actionCopy")->trigger();
    Main->UpdateCommands();
    Child->Action("actionPaste")->trigger();
    ASSERT_TRUE(Child->CharsetGrid()->Placement().Active);
    Settle();
    TPaintRegions paints(*Other);
    const QPoint target = Child->CharsetGrid()->PixelRectToScreenRect(QRect(35, 11, 1, 1)).center();
    emit Child->CharsetGrid()->OnMouseMove(Child->CharsetGrid(), Qt::NoButton, Qt::NoModifier,
                                           target.x(), target.y());
    Settle();
    EXPECT_EQ(paints.Paints, 0);
    Send(QEvent::MouseButtonPress, 35, 11, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, 35, 11, Qt::LeftButton, Qt::NoButton);
    Settle();
    EXPECT_FALSE(Child->CharsetGrid()->Placement().Active);
    EXPECT_EQ(Child->Document().GetBit(32, 8), 1);
    EXPECT_EQ(paints.All, OnOther(QRect(32, 8, 8, 8)));
    EXPECT_TRUE(PicturesAgree());
  }

  // Undo takes the paste back: the other grid repaints that cell again, and nothing else.
  {
    TPaintRegions paints(*Other);
    Child->Undo();
    Settle();
    EXPECT_EQ(Child->Document().GetBit(32, 8), 0);
    EXPECT_EQ(Child->Document().GetBit(0, 0), 1);
    EXPECT_EQ(paints.All, OnOther(QRect(32, 8, 8, 8)));
    EXPECT_TRUE(PicturesAgree());
  }
}

// A setting the user changes in the window (multicolor, a slot color) shows in the other grid
// without anything else making it paint.
TEST_F(SharedDocumentTest, SettingsChangedInTheWindowShowInTheOtherGrid) {
  Child->Document().SetBit(0, 0, 1);
  Child->Document().NotifyChanged();
  Settle();
  {
    TPaintRegions paints(*Other);
    Child->UserSetMulticolor(true);
    Settle();
    EXPECT_GT(paints.Paints, 0);
    EXPECT_TRUE(Other->TC64PictureGrid::Multicolor());  // the picture follows the document
    EXPECT_TRUE(PicturesAgree());
  }
  {
    TPaintRegions paints(*Other);
    Child->UserSetSlotColor(0, 5);
    Settle();
    EXPECT_GT(paints.Paints, 0);
    EXPECT_TRUE(PicturesAgree());
  }
}

TEST_F(SharedDocumentTest, AnEditThatThrowsLeavesTheDocumentAsItWas) {
  TCharsetDocument& doc = Child->Document();
  doc.SetBit(10, 10, 1);
  doc.ColorRAM[CellIndex(2, 2)] = 5;
  doc.ClearModified();
  doc.NotifyChanged();  // the views have seen all of that
  const TDocumentState before = TDocumentState::Of(doc);
  int notices = 0;
  const int listener = doc.Listeners().Subscribe([&](const TDocumentChange&) { ++notices; });
  // Pixels, color RAM, line colors, a setting and a screen changed, then the edit fails.
  EXPECT_THROW(
      {
        TEditStep step(*Child, uaInvert);
        doc.SetBit(10, 10, 0);
        doc.SetBit(200, 60, 1);
        doc.ColorRAM[CellIndex(2, 2)] = 9;
        doc.LineColors[1][4] = 3;
        doc.LineBasedColor = true;
        doc.Screen = std::make_unique<TCharScreen>();
        throw std::runtime_error("the edit failed");
      },
      std::runtime_error);
  doc.Listeners().Unsubscribe(listener);
  EXPECT_FALSE(before.ChangeTo(doc).Any());
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(doc.Screen, nullptr);
  EXPECT_EQ(notices, 0);  // nothing changed, so nothing was told
  Settle();
  EXPECT_TRUE(PicturesAgree());
}

}  // namespace
