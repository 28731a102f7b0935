// The preview window against a real charset grid: what it shows is what the grid renders, in
// every mode and at every scale; an edit renders only what it changed; a click or drag scrolls
// the grid; without a grid (or once it is gone) the window is empty.
#include "shell/palettes/PreviewForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <memory>
#include <random>
#include <vector>

#include "view/CharsetGrid.h"

namespace {

struct TMode {
  const char* Name;
  bool Multicolor;
  bool C64ColorRule;
  TCharsetViewMode ViewMode;
};
const TMode kModes[] = {
    {"hi-res", false, false, csvm1x1},
    {"multicolor", true, false, csvm1x1},
    {"hi-res 2x2", false, false, csvm2x2},
    {"multicolor 2x1 under the color RAM rule", true, true, csvm2x1},
};

class PreviewFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Grid = std::make_unique<TC64CharsetGrid>();
    Grid->SetGridStyle(gsNone);
    Grid->resize(800, 220);
    Grid->show();
    Form.show();
  }

  // Random pixels and color RAM (bit 3 decides a cell's kind under the rule), three globals.
  void Scribble(unsigned seed) {
    std::mt19937 rng(seed);
    TCharsetDocument& d = Grid->Document();
    for (uint8_t& p : d.PixelPlane) p = rng() & 1;
    for (uint8_t& c : d.ColorRAM) c = rng() & 15;
    d.GlobalBackgroundColor = 6;
    d.GlobalColor1 = 2;
    d.GlobalColor2 = 13;
  }
  void SetMode(const TMode& mode) {
    Grid->SetMulticolor(mode.Multicolor);
    Grid->SetC64ColorRule(mode.C64ColorRule);
    Grid->SetViewMode(mode.ViewMode);
    Grid->SyncFromDocument();
  }
  // Both windows paint what is pending, as the event loop would have them (grab paints even
  // where the offscreen platform has not exposed a window yet).
  void Paint() {
    (void)Grid->grab();
    (void)Form.Canvas()->grab();
  }
  // Every preview pixel of each picture pixel the grid shows whole has the color the grid's own
  // render gave that picture pixel. Returns the number of differing picture pixels.
  int Differences() {
    (void)Grid->grab();
    const QImage& grid = Grid->OffscreenImage();  // the render, without the focus outline
    const QImage& preview = Form.Image();
    const int s = Form.Scale();
    EXPECT_EQ(preview.size(), QSize(kDisplayWidth * s, kDisplayHeight * s));
    int bad = 0;
    for (int y = 0; y < kDisplayHeight; ++y) {
      for (int x = 0; x < kDisplayWidth; ++x) {
        const QRect shown = Grid->PixelRectToScreenRect(QRect(x, y, 1, 1));
        if (!Grid->rect().contains(shown)) continue;
        const QRgb want = grid.pixel(shown.topLeft());
        bool same = true;
        for (int j = 0; j < s; ++j)
          for (int i = 0; i < s; ++i) same &= preview.pixel(x * s + i, y * s + j) == want;
        bad += same ? 0 : 1;
      }
    }
    return bad;
  }
  void Mouse(QEvent::Type type, QPoint picture, Qt::MouseButton button, Qt::MouseButtons held) {
    const int s = Form.Scale();
    const QPoint at(TPreviewForm::kMargin + picture.x() * s + s / 2,
                    TPreviewForm::kMargin + picture.y() * s + s / 2);
    QMouseEvent event(type, QPointF(at), QPointF(Form.Canvas()->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(Form.Canvas(), &event);
  }
  static bool NearMiddle(const QRect& view, QPoint p, int slack) {
    return view.contains(p) && std::abs(view.center().x() - p.x()) <= slack &&
           std::abs(view.center().y() - p.y()) <= slack;
  }

  std::unique_ptr<TC64CharsetGrid> Grid;
  TPreviewForm Form;
};

TEST_F(PreviewFormTest, ShowsWhatTheGridRendersInEveryModeAtEveryScale) {
  Scribble(7);
  Form.SetGrid(Grid.get());
  for (const TMode& mode : kModes) {
    SetMode(mode);
    for (int scale = TPreviewForm::kMinScale; scale <= TPreviewForm::kMaxScale; ++scale) {
      Form.SetScale(scale);
      for (int zoom : {1, 3}) {
        Grid->SetZoom(zoom);
        Paint();
        EXPECT_EQ(Differences(), 0) << mode.Name << ", scale " << scale << ", zoom " << zoom;
      }
    }
  }
}

// The preview renders its whole picture only when it follows a grid, the mode or the scale
// changes; an edit renders the changed pixels (whole pairs) and nothing else.
TEST_F(PreviewFormTest, AnEditRendersOnlyWhatItChanged) {
  Grid->Document().ColorRAM.fill(1);  // white set pixels on black
  Form.SetScale(2);
  Form.SetGrid(Grid.get());
  Paint();
  const int full = Form.RenderStats().FullRenders;
  EXPECT_GE(full, 1);
  std::vector<QRect> notified;
  QObject::connect(Grid.get(), &TC64CharsetGrid::OnPictureChange,
                   [&](TC64CharsetGrid*, const QRect& r) { notified.push_back(r); });
  struct TEdit {
    QRect Pixels;    // set in the document
    QRect Rendered;  // preview image pixels expected to be rendered
  };
  const TEdit edits[] = {
      {QRect(41, 9, 1, 1), QRect(80, 18, 4, 2)},       // one pixel: its pair
      {QRect(100, 30, 11, 3), QRect(200, 60, 24, 6)},  // a box, widened to whole pairs
  };
  for (const TEdit& e : edits) {
    const int partial = Form.RenderStats().PartialRenders;
    for (int y = e.Pixels.top(); y <= e.Pixels.bottom(); ++y)
      for (int x = e.Pixels.left(); x <= e.Pixels.right(); ++x) Grid->Document().SetBit(x, y, 1);
    notified.clear();
    Grid->ShowChanges();
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0], e.Pixels);
    Paint();
    EXPECT_EQ(Form.RenderStats().FullRenders, full);
    EXPECT_EQ(Form.RenderStats().PartialRenders, partial + 1);
    EXPECT_EQ(Form.RenderStats().LastRendered, e.Rendered);
    EXPECT_EQ(Differences(), 0);
  }
  // A change of what decides the colors without a pixel changing: the picture's own flag.
  Grid->SetMulticolor(true);
  Paint();
  EXPECT_EQ(Form.RenderStats().FullRenders, full + 1);
  EXPECT_EQ(Differences(), 0);
  Form.SetScale(3);
  Paint();
  EXPECT_EQ(Form.RenderStats().FullRenders, full + 2);
  EXPECT_EQ(Differences(), 0);
}

TEST_F(PreviewFormTest, OutlinesWhatTheGridShowsAndFollowsItsScrollingZoomAndSize) {
  Form.SetGrid(Grid.get());
  Grid->SetZoom(8);
  Grid->resize(400, 200);
  Paint();
  EXPECT_EQ(Form.OutlinedRect(), QRect(0, 0, 50, 25));
  Grid->ScrollTo(3, 2);
  EXPECT_EQ(Form.OutlinedRect(), QRect(24, 16, 50, 25));
  Grid->SetZoom(4);
  Paint();
  EXPECT_EQ(Form.OutlinedRect(), QRect(24, 16, 100, 48));
  Grid->resize(80, 40);
  Paint();
  EXPECT_EQ(Form.OutlinedRect(), QRect(24, 16, 20, 10));
}

TEST_F(PreviewFormTest, OutlinesAViewThatAZoomAtThePointerStartedInsideACell) {
  Form.SetGrid(Grid.get());
  Grid->SetZoom(4);
  Grid->resize(400, 200);
  Grid->ScrollTo(2, 1);
  Paint();
  // Picture pixel (61, 18) under control point (101, 53), as a zoom to 8 around it leaves it.
  Grid->SetZoom(8);
  Grid->ScrollPictureTo(QPointF(61.3, 18.6), QPoint(101, 53));
  ASSERT_EQ(QPoint(Grid->ViewX(), Grid->ViewY()), QPoint(49, 12));
  EXPECT_EQ(Form.OutlinedRect(), QRect(49, 12, 50, 25));
}

TEST_F(PreviewFormTest, AClickOrDragScrollsThatPlaceIntoTheMiddleOfTheView) {
  Form.SetScale(2);
  Form.SetGrid(Grid.get());
  Grid->SetZoom(8);
  Grid->resize(400, 200);  // 50 x 25 picture pixels
  Paint();
  Mouse(QEvent::MouseButtonPress, {128, 32}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(NearMiddle(Form.OutlinedRect(), {128, 32}, 4)) << Grid->FirstColumn();
  Mouse(QEvent::MouseMove, {60, 40}, Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(NearMiddle(Form.OutlinedRect(), {60, 40}, 4)) << Grid->FirstColumn();
  Mouse(QEvent::MouseButtonRelease, {60, 40}, Qt::LeftButton, Qt::NoButton);
  // Near the corner the view goes as far as it can: the place is in view, if not in the middle.
  Mouse(QEvent::MouseButtonPress, {2, 1}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(Grid->FirstColumn(), 0);
  EXPECT_EQ(Grid->FirstRow(), 0);
  // A move without the button held scrolls nothing.
  Mouse(QEvent::MouseMove, {200, 50}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Grid->FirstColumn(), 0);
}

TEST_F(PreviewFormTest, AScaleChosenInTheBoxGrowsTheWindowUntilThePictureShowsWhole) {
  auto* box = Form.findChild<QComboBox*>("cboScale");
  auto* scroll = Form.findChild<QScrollArea*>();
  ASSERT_TRUE(box && scroll);
  ASSERT_EQ(Form.size(), QSize(300, 140));
  const QRect area = Form.screen()->availableGeometry();
  for (int index : {1, 2}) {
    SCOPED_TRACE(index);
    box->setCurrentIndex(index);
    QApplication::processEvents();  // the layout places the scroll area in the new size
    const QSize picture = Form.Canvas()->size();
    if (picture.width() + 8 <= area.width() && picture.height() + 40 <= area.height()) {
      EXPECT_GE(scroll->viewport()->width(), picture.width());
      EXPECT_GE(scroll->viewport()->height(), picture.height());
    }
    EXPECT_LE(Form.width(), area.width());
    EXPECT_LE(Form.height(), area.height());
    EXPECT_TRUE(area.contains(QRect(Form.pos(), Form.size())));
  }
  // Back to 1:1 the window keeps the size the user has; the setter the preferences use never
  // changes it.
  const QSize grown = Form.size();
  box->setCurrentIndex(0);
  EXPECT_EQ(Form.size(), grown);
  Form.resize(300, 140);
  Form.SetScale(3);
  EXPECT_EQ(Form.size(), QSize(300, 140));
}

TEST_F(PreviewFormTest, EmptyWithoutAGridAndOnceItIsGone) {
  EXPECT_TRUE(Form.Image().isNull());
  EXPECT_TRUE(Form.OutlinedRect().isEmpty());
  Form.SetGrid(Grid.get());
  Paint();
  EXPECT_FALSE(Form.Image().isNull());
  Grid.reset();
  EXPECT_EQ(Form.Grid(), nullptr);
  EXPECT_TRUE(Form.Image().isNull());
  EXPECT_TRUE(Form.OutlinedRect().isEmpty());
  (void)Form.Canvas()->grab();  // paints the empty window without reaching the gone grid
  // A click in the empty window does nothing.
  Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
}

}  // namespace
