/*
 * Drives TShapes on a plain document the way a drag does, with a Begin, updates and an End or
 * Cancel, then compares what is lit on the display with an expected pixel set. SetPixels reads the
 * display, Rect and Join build the expectation, and Scenery lays down content that must survive
 * the restores. Several tests first drag far from the final point, so a preview not taken back
 * shows up as extra pixels.
 */
#include "editing/Shapes.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "editing/Effects.h"

namespace {

using TPoints = std::set<std::pair<int, int>>;

TPoints SetPixels(const TCharsetDocument& doc) {
  TPoints out;
  for (int x = 0; x < kDisplayWidth; ++x)
    for (int y = 0; y < kDisplayHeight; ++y)
      if (doc.GetBit(x, y)) out.insert({x, y});
  return out;
}

// Both corners are inclusive: Rect(2, 3, 6, 5, false) spans 5 columns and 3 rows, 12 pixels
// without the inside. Corners out of ascending order give an empty set.
TPoints Rect(int left, int top, int right, int bottom, bool filled) {
  TPoints out;
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y)
      if (filled || x == left || x == right || y == top || y == bottom) out.insert({x, y});
  return out;
}

TPoints Join(std::initializer_list<TPoints> parts) {
  TPoints out;
  for (const auto& p : parts) out.insert(p.begin(), p.end());
  return out;
}

TBrushParams Pen(uint8_t color = 1, TPaintPriority priority = ppNormal, int size = 1) {
  TBrushParams p;
  p.Size = size;
  p.Shape = bsRound;
  p.Priority = priority;
  p.Color = color;
  return p;
}

// Some content outside the figures, which every figure must leave as it was.
void Scenery(TCharsetDocument& doc) {
  for (int x = 100; x < 110; ++x) doc.SetBit(x, 50, 1);
}

// Must match the run Scenery draws: its loop stops before 110, while this right edge is inclusive.
const TPoints kScenery = Rect(100, 50, 109, 50, true);

// The stamps of the line from (10, 10) to (20, 15).
const TPoints kLine10To20{{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 12}, {15, 12},
                          {16, 13}, {17, 13}, {18, 14}, {19, 14}, {20, 15}};

TEST(ShapesLine, DragLeavesOnlyTheFinalLine) {
  TCharsetDocument doc;
  Scenery(doc);
  TShapes shapes(doc);
  shapes.BeginLine(10, 10, Pen());
  EXPECT_EQ(SetPixels(doc), Join({kScenery, {{10, 10}}}));
  shapes.UpdateLine(40, 2);
  shapes.UpdateLine(15, 12);
  shapes.EndLine(20, 15);
  EXPECT_FALSE(shapes.Line().Active);
  EXPECT_EQ(SetPixels(doc), Join({kScenery, kLine10To20}));
}

TEST(ShapesLine, XorPreviewsDoNotAccumulate) {
  TCharsetDocument doc;
  doc.SetBit(12, 11, 1);
  doc.SetBit(30, 30, 1);
  TShapes shapes(doc);
  shapes.BeginLine(10, 10, Pen(1, ppXOR));
  // EndLine goes through UpdateLine, so the full line is drawn four times. Without the restore in
  // between, an even number of XORs would cancel it out.
  for (int i = 0; i < 3; ++i) shapes.UpdateLine(20, 15);
  shapes.EndLine(20, 15);
  TPoints expected = kLine10To20;
  expected.erase({12, 11});
  expected.insert({30, 30});
  EXPECT_EQ(SetPixels(doc), expected);
}

TEST(ShapesCancel, EveryFigureRestoresTheStateBeforeIt) {
  TCharsetDocument doc;
  Scenery(doc);
  doc.OverrideColor = true;  // slot 3 paints color RAM too, which a cancel must take back
  doc.PaintColor = 9;
  doc.FillColorRAM(4);
  const auto pixels = doc.PixelPlane;
  const auto colors = doc.ColorRAM;
  TShapes shapes(doc);
  const TBrushParams p = Pen(3, ppNormal, 3);

  shapes.BeginLine(5, 5, p);
  shapes.UpdateLine(60, 20);
  shapes.CancelLine();
  EXPECT_EQ(doc.PixelPlane, pixels);
  EXPECT_EQ(doc.ColorRAM, colors);
  shapes.UpdateLine(70, 30);  // a cancelled figure no longer draws
  EXPECT_EQ(doc.PixelPlane, pixels);

  shapes.BeginBox(5, 5, false, false, p);
  shapes.UpdateBox(50, 30);
  shapes.CancelBox();
  EXPECT_EQ(doc.PixelPlane, pixels);

  shapes.BeginEllipse(40, 30, true, false, p);
  shapes.UpdateEllipse(60, 40);
  shapes.CancelEllipse();
  EXPECT_EQ(doc.PixelPlane, pixels);

  shapes.BeginPolygon(5, 5, true, p);
  shapes.CommitPolygonSegment(50, 5);
  shapes.AddPolygonPoint(50, 40);
  shapes.CommitPolygonSegment(50, 40);
  // Cancel goes back to the backup from BeginPolygon, not to the polygon save area, which by now
  // holds both accepted edges.
  shapes.CancelPolygon();
  EXPECT_EQ(doc.PixelPlane, pixels);
  // A color the box or ellipse left behind would be part of the polygon's backup, so this check
  // catches it too.
  EXPECT_EQ(doc.ColorRAM, colors);
  EXPECT_FALSE(shapes.AnyActive());
}

TEST(ShapesBox, CornersAndSquareConstraint) {
  struct TCase {
    int x0, y0, x1, y1;
    bool filled, square;
    TPoints expected;
  };
  // The square cases follow the longer side: (0, 0) to (10, 3) has dx 10 and dy 3, so the second
  // corner moves to (10, 10). From (10, 10) to (7, 0), dx is -3 and dy -10, so x becomes 10 - 10 =
  // 0.
  const std::vector<TCase> cases = {
      {2, 3, 6, 5, false, false, Rect(2, 3, 6, 5, false)},
      {6, 5, 2, 3, false, false, Rect(2, 3, 6, 5, false)},
      {2, 3, 6, 4, false, false, Rect(2, 3, 6, 4, false)},  // two rows, no sides between
      {0, 0, 10, 3, false, true, Rect(0, 0, 10, 10, false)},
      {0, 0, 10, 0, false, true, Rect(0, 0, 10, 0, false)},  // one axis only: a line
      {10, 10, 7, 0, false, true, Rect(0, 0, 10, 10, false)},
      {20, 20, 23, 22, true, false, Rect(20, 20, 23, 22, true)},
      {20, 20, 23, 21, true, true, Rect(20, 20, 23, 23, true)},
  };
  for (const auto& c : cases) {
    TCharsetDocument doc;
    Scenery(doc);
    TShapes shapes(doc);
    // A filled box paints single pixels whatever size it is given.
    shapes.BeginBox(c.x0, c.y0, c.filled, c.square, Pen(1, ppNormal, c.filled ? 5 : 1));
    shapes.UpdateBox(c.x0 + 30, c.y0 + 20);
    shapes.EndBox(c.x1, c.y1);
    EXPECT_EQ(SetPixels(doc), Join({kScenery, c.expected}))
        << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
  }
}

TEST(ShapesBox, OutlineStampsWithASquareBrush) {
  TCharsetDocument doc;
  TShapes shapes(doc);
  shapes.BeginBox(10, 10, false, false, Pen(1, ppNormal, 2));  // Round asked, Square used
  // A box of one point makes a single Line call, leaving just the brush's footprint: size 2 covers
  // 9 to 11 both ways, corners included.
  shapes.EndBox(10, 10);
  EXPECT_EQ(SetPixels(doc), Rect(9, 9, 11, 11, true));
}

TEST(ShapesEllipse, PointSets) {
  struct TCase {
    int dragX, dragY;  // release point; the center is (20, 20)
    bool filled, circle;
    TPoints expected;
  };
  // With both radii 2, the ends (18, 20) and (22, 20) come first; one row out and one column in
  // gives the four points at 19 and 21, and the same step again meets at (20, 18) and (20, 22).
  // With rx = 0 the loop never runs; with ry = 0 it only moves inwards along row 20.
  const std::vector<TCase> cases = {
      {22,
       22,
       false,
       false,
       {{18, 20}, {22, 20}, {19, 19}, {19, 21}, {21, 19}, {21, 21}, {20, 18}, {20, 22}}},
      {20, 25, false, false, {{20, 20}}},                  // rx = 0: only the center
      {24, 20, false, false, Rect(16, 20, 24, 20, true)},  // ry = 0: a horizontal line
      {22, 18, true, false,
       Join({Rect(18, 20, 22, 20, true), Rect(19, 19, 21, 21, true), {{20, 18}, {20, 22}}})},
      // With circle set the larger radius wins: rx = ry = 2 from a drag of (2, 1).
      {22,
       21,
       false,
       true,
       {{18, 20}, {22, 20}, {19, 19}, {19, 21}, {21, 19}, {21, 21}, {20, 18}, {20, 22}}},
  };
  for (const auto& c : cases) {
    TCharsetDocument doc;
    Scenery(doc);
    TShapes shapes(doc);
    shapes.BeginEllipse(20, 20, c.filled, c.circle, Pen());
    shapes.UpdateEllipse(40, 40);
    shapes.EndEllipse(c.dragX, c.dragY);
    EXPECT_EQ(SetPixels(doc), Join({kScenery, c.expected})) << c.dragX << "," << c.dragY;
  }
}

TEST(ShapesEllipse, CircleIsSymmetric) {
  TCharsetDocument doc;
  TShapes shapes(doc);
  shapes.BeginEllipse(30, 30, false, true, Pen());
  shapes.EndEllipse(33, 37);  // rx = ry = 7
  const TPoints points = SetPixels(doc);
  ASSERT_FALSE(points.empty());
  for (auto [x, y] : points) {
    // Mirrors across x = 30, y = 30 and the diagonal through the center; together they relate all
    // eight octants.
    EXPECT_TRUE(points.count({60 - x, y}) && points.count({x, 60 - y}) &&
                points.count({30 + (y - 30), 30 + (x - 30)}))
        << x << "," << y;
  }
  // Symmetry alone would hold for other radii too, so the four ends at 30 - 7 and 30 + 7 pin the
  // size.
  EXPECT_TRUE(points.count({23, 30}) && points.count({37, 30}) && points.count({30, 23}) &&
              points.count({30, 37}));
}

// A at (10, 10), pressed and released at B (20, 10) after a wandering drag; a click at C
// (20, 20); a double click at D (10, 20), as the document window sends them.
void DrawQuadrilateral(TShapes& shapes, bool closed) {
  shapes.BeginPolygon(10, 10, closed, Pen());
  shapes.PreviewPolygonSegment(40, 30);
  shapes.PreviewPolygonSegment(15, 12);
  shapes.CommitPolygonSegment(20, 10);
  // The press draws the edge B-C but leaves B as the last vertex; the commit takes that edge back,
  // draws it again and makes C the start of the next one.
  shapes.AddPolygonPoint(20, 20);
  shapes.CommitPolygonSegment(20, 20);
  shapes.AddPolygonPoint(10, 20);
  shapes.CommitPolygonSegment(10, 20);
  shapes.FinishPolygon();  // the press of the double click
}

TEST(ShapesPolygon, PolygonClosesAndPolylineStaysOpen) {
  for (bool closed : {true, false}) {
    TCharsetDocument doc;
    Scenery(doc);
    TShapes shapes(doc);
    DrawQuadrilateral(shapes, closed);
    EXPECT_FALSE(shapes.Polygon().Active);
    TPoints expected = Rect(10, 10, 20, 20, false);
    // Column 10 loses rows 11 to 19 only, because the corners at rows 10 and 20 belong to the
    // edges A-B and C-D.
    if (!closed)
      for (int y = 11; y < 20; ++y) expected.erase({10, y});  // no edge D-A
    EXPECT_EQ(SetPixels(doc), Join({kScenery, expected})) << "closed " << closed;
  }
}

TEST(ShapesPolygon, BackupKeepsTheStateBeforeTheFirstVertex) {
  // The undo step recorded at the finish takes its before-state from the backup plane.
  TCharsetDocument doc;
  Scenery(doc);
  const auto before = doc.PixelPlane;
  TShapes shapes(doc);
  DrawQuadrilateral(shapes, true);
  // Accepted edges go to the polygon's own save area, so the backup plane still dates from
  // BeginPolygon.
  EXPECT_EQ(doc.BackupPlane, before);
}

TEST(ShapesPolygon, EffectWhilePendingKeepsThePolygonsSavedState) {
  TCharsetDocument doc;
  Scenery(doc);
  const auto before = doc.PixelPlane;
  TShapes shapes(doc);
  TEffects fx;
  shapes.BeginPolygon(10, 10, true, Pen());
  shapes.CommitPolygonSegment(20, 10);
  const auto saveArea = shapes.PolygonSaveCharset();
  const auto backup = doc.BackupPlane;

  // The area covers the accepted edge from (10, 10) to (20, 10), so the effects work on the
  // figure's own pixels.
  const TPixelArea area{0, 0, 31, 15};
  fx.RotateArea(doc, area, 90);
  fx.ShiftArea(doc, area, 1, 1, true);
  fx.ScaleArea(doc, area, true, true, true, 2.0);
  fx.JustifyArea(doc, area, false, 1);
  fx.FlipAreaHorizontal(doc, area);

  EXPECT_TRUE(shapes.Polygon().Active);
  EXPECT_EQ(shapes.PolygonSaveCharset(), saveArea);
  EXPECT_EQ(doc.BackupPlane, backup);
  // Cancelling undoes the effects along with the edge, since the backup is older than both.
  shapes.CancelPolygon();
  EXPECT_EQ(doc.PixelPlane, before);
}

}  // namespace
