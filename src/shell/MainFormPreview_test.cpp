// The preview window in the program: it shows what the active document window renders after
// a stroke drawn through the real mouse path, follows the window that is activated, is empty
// without one, and keeps its place, size, visibility and scale between runs.
#include <QMouseEvent>
#include <QSettings>

#include "shell/MainFormPrefs.h"
#include "shell/ShellFixture_test.h"
#include "shell/palettes/PreviewForm.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolIds.h"

namespace {

class MainFormPreviewTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Preview = &Main->EnsurePreviewForm();
    Main->Action("actionPreviewWindow")->trigger();
  }

  // A press, moves and a release with the left button along display row y, from x0 to x1, at
  // the middle of each display pixel, as the mouse sends them to the grid.
  static void Stroke(TC64CharsetGrid* grid, int y, int x0, int x1) {
    auto send = [grid](QEvent::Type type, int x, int y, Qt::MouseButton b, Qt::MouseButtons held) {
      const QPoint at = grid->PixelRectToScreenRect(QRect(x, y, 1, 1)).center();
      QMouseEvent event(type, QPointF(at), QPointF(grid->mapToGlobal(at)), b, held, Qt::NoModifier);
      QApplication::sendEvent(grid, &event);
    };
    send(QEvent::MouseButtonPress, x0, y, Qt::LeftButton, Qt::LeftButton);
    for (int x = x0 + 3; x < x1; x += 3)
      send(QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, x1, y, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, x1, y, Qt::LeftButton, Qt::NoButton);
  }
  // The picture pixels shown whole in the grid whose preview square is not all of the grid's
  // render color there.
  int Differences(TC64CharsetGrid* grid) {
    (void)grid->grab();
    (void)Preview->Canvas()->grab();
    const QImage& shown = grid->OffscreenImage();
    const QImage& preview = Preview->Image();
    const int s = Preview->Scale();
    if (preview.size() != QSize(kDisplayWidth * s, kDisplayHeight * s)) return -1;
    int bad = 0;
    for (int y = 0; y < kDisplayHeight; ++y) {
      for (int x = 0; x < kDisplayWidth; ++x) {
        const QRect r = grid->PixelRectToScreenRect(QRect(x, y, 1, 1));
        if (!grid->rect().contains(r)) continue;
        const QRgb want = shown.pixel(r.topLeft());
        bool same = true;
        for (int j = 0; j < s; ++j)
          for (int i = 0; i < s; ++i) same &= preview.pixel(x * s + i, y * s + j) == want;
        bad += same ? 0 : 1;
      }
    }
    return bad;
  }

  TPreviewForm* Preview = nullptr;
};

TEST_F(MainFormPreviewTest, ShowsTheActiveWindowsRenderAfterAStrokeInEachModeAndScale) {
  struct TMode {
    const char* Name;
    bool Multicolor;
    TCharsetViewMode ViewMode;
  };
  const TMode modes[] = {
      {"hi-res", false, csvm1x1}, {"multicolor", true, csvm1x1}, {"hi-res 2x2", false, csvm2x2}};
  Main->resize(1200, 800);
  Main->EnsureToolForm().SelectTool(kToolPen);
  int row = 2;
  for (const TMode& mode : modes) {
    TMDIChild* child = New();
    ASSERT_NE(child, nullptr);
    child->SetMulticolor(mode.Multicolor);
    child->SetViewMode(mode.ViewMode);
    child->SetZoom(2);
    ASSERT_EQ(Preview->Grid(), child->CharsetGrid()) << mode.Name;
    for (int scale = TPreviewForm::kMinScale; scale <= TPreviewForm::kMaxScale; ++scale) {
      Preview->SetScale(scale);
      (void)child->CharsetGrid()->grab();  // the new mode shown: a full render, not counted
      (void)Preview->Canvas()->grab();
      const int full = Preview->RenderStats().FullRenders;
      const int partial = Preview->RenderStats().PartialRenders;
      Stroke(child->CharsetGrid(), row, 4, 60);
      EXPECT_GT(child->Document().GetBit(30, row), 0) << mode.Name;
      EXPECT_EQ(Differences(child->CharsetGrid()), 0) << mode.Name << ", scale " << scale;
      // The stroke was rendered in part only, and only its own rows.
      EXPECT_EQ(Preview->RenderStats().FullRenders, full) << mode.Name << ", scale " << scale;
      EXPECT_GT(Preview->RenderStats().PartialRenders, partial);
      const QRect last = Preview->RenderStats().LastRendered;
      EXPECT_GE(last.top(), (row - 1) * scale);
      EXPECT_LE(last.bottom(), (row + 2) * scale);
      row += 4;
    }
  }
}

TEST_F(MainFormPreviewTest, FollowsTheActiveWindowAndIsEmptyWithoutOne) {
  EXPECT_EQ(Preview->Grid(), nullptr);
  EXPECT_TRUE(Preview->Image().isNull());
  TMDIChild* first = New();
  TMDIChild* second = New();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Preview->Grid(), second->CharsetGrid());
  first->Document().SetBit(0, 0, 1);
  first->Document().ColorRAM.fill(7);
  Main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
  EXPECT_EQ(Preview->Grid(), first->CharsetGrid());
  EXPECT_EQ(Differences(first->CharsetGrid()), 0);
  const TColor c = first->CharsetGrid()->Palette(7);  // $00BBGGRR
  EXPECT_EQ(Preview->Image().pixel(0, 0), qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16)));
  // A scroll of the document window moves the outline.
  first->SetZoom(16);
  (void)first->CharsetGrid()->grab();
  const QRect before = Preview->OutlinedRect();
  first->CharsetGrid()->ScrollTo(10, 2);
  EXPECT_EQ(Preview->OutlinedRect().topLeft(), QPoint(80, 16)) << before.x();
  // A click in the preview scrolls the document window back to the left edge.
  const QPoint at(TPreviewForm::kMargin + 1, TPreviewForm::kMargin + 1);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Preview->Canvas(), &press);
  EXPECT_EQ(first->CharsetGrid()->FirstColumn(), 0);
  EXPECT_EQ(first->CharsetGrid()->FirstRow(), 0);

  // The tool letters work here as in the document window.
  for (const auto& [letter, tool] : {std::pair{'w', 1}, std::pair{'e', int(kToolPen)}}) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(letter)));
    QApplication::sendEvent(Preview, &key);
    EXPECT_EQ(Main->EnsureToolForm().CurrentTool(), tool) << letter;
  }

  for (TMDIChild* child : Main->Children()) child->Document().ClearModified();
  Main->MdiArea()->closeAllSubWindows();
  QApplication::processEvents();
  EXPECT_EQ(Preview->Grid(), nullptr);
  EXPECT_TRUE(Preview->Image().isNull());
  EXPECT_TRUE(Preview->OutlinedRect().isEmpty());
}

TEST_F(MainFormPreviewTest, PlaceSizeVisibilityAndScaleSurviveARestart) {
  const QString path = Path("Glyphorix.ini");
  const QRect screen(0, 0, 1600, 1200);
  Preview->resize(420, 180);
  Preview->move(90, 70);
  Preview->SetScale(3);
  ASSERT_TRUE(Preview->isVisible());
  {
    const auto store = OpenPreferenceFile(path);
    SaveMainFormPreferences(*Main, *store);
  }
  // A second program reads them, with the floating windows made at once and made later.
  for (bool later : {false, true}) {
    TMainForm second(&Prompts);
    second.SetTipsShown(true);
    second.CreateForms(later);
    const auto store = OpenPreferenceFile(path);
    TPreferences prefs = ReadPreferences(second);
    LoadPreferences(*store, prefs);
    ApplyPreferences(second, prefs, std::span<const QRect>(&screen, 1));
    const TPreviewForm& shown = second.EnsurePreviewForm();
    EXPECT_EQ(shown.pos(), QPoint(90, 70)) << later;
    EXPECT_EQ(shown.size(), QSize(420, 180)) << later;
    EXPECT_EQ(shown.Scale(), 3) << later;
    EXPECT_FALSE(shown.isHidden()) << later;
    EXPECT_EQ(ReadPreferences(second).Preview, (TPreviewPlacement{90, 70, 420, 180, true, 3}));
  }
  // Closed, it stays closed.
  Main->Action("actionPreviewWindow")->trigger();
  EXPECT_FALSE(Preview->isVisible());
  EXPECT_FALSE(ReadPreferences(*Main).Preview.Visible);
}

}  // namespace
