/*
 * Paints each toolbar picture with plain QPainter calls, in coordinates that lie within a 16 by 16
 * square. ToolbarIcon wraps the chosen value in a function that DrawnIcon is given to paint with,
 * and that function ends in Draw, which picks the shapes. Page and Window are shapes several
 * pictures share; both use the pen Draw has set and leave their white brush behind. Later shapes
 * cover earlier ones, so the order of calls decides what lies in front.
 */
#include "shell/ToolbarIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include "shell/palettes/DrawnIcon.h"

namespace {

// A sheet with its top right corner folded over 4 units. For New, the rectangle from (3.5, 1.5) to
// (13.5, 14.5) has its corner cut from (9.5, 1.5) to (13.5, 5.5), and the two lines at the end
// draw the fold. The halves centre a pen 1 wide on whole pixels.
void Page(QPainter& p, QRectF r) {
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 4, r.top());
  path.lineTo(r.right(), r.top() + 4);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.top() + 4));
  p.drawLine(QPointF(r.right() - 4, r.top() + 4), QPointF(r.right(), r.top() + 4));
}

void Window(QPainter& p, QRectF r) {
  p.setBrush(Qt::white);
  p.drawRect(r);
  // Filled after the outline and without a pen. It starts half a unit in, so for a window at (1.5,
  // 1.5) the bar begins at (2, 2) and leaves the top and left lines visible.
  p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 0.5, 3), QColor(0, 0, 160));
}

// Each case sets the brushes it needs and may change the pen, since one call draws one picture.
// There is no default case: a new enum value without a case here would give an empty picture.
void Draw(QPainter& p, TToolbarIcon which) {
  p.setPen(QPen(Qt::black, 1));
  switch (which) {
    case TToolbarIcon::New:
      Page(p, {3.5, 1.5, 10, 13});
      break;
    case TToolbarIcon::Open:
      p.setBrush(QColor(230, 200, 80));
      p.drawRect(QRectF(1.5, 4.5, 12, 9));
      p.setBrush(QColor(250, 225, 120));
      p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
      break;
    case TToolbarIcon::Save:
      p.setBrush(QColor(40, 60, 160));
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4.5, 1.5, 7, 5));
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(QRectF(4.5, 9.5, 7, 5));
      break;
    case TToolbarIcon::Cut:
      // The blades cross at (8, 6.4), and each ends just inside the ring on the far side: (10, 10)
      // is about 2.2 from the centre (11, 12), within the radius of 2.5.
      p.drawLine(QPointF(5, 1), QPointF(10, 10));
      p.drawLine(QPointF(11, 1), QPointF(6, 10));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(5, 12), 2.5, 2.5);
      p.drawEllipse(QPointF(11, 12), 2.5, 2.5);
      break;
    case TToolbarIcon::Copy:
      Page(p, {1.5, 1.5, 8, 10});
      Page(p, {6.5, 4.5, 8, 10});
      break;
    case TToolbarIcon::Paste:
      p.setBrush(QColor(170, 120, 60));
      p.drawRect(QRectF(1.5, 2.5, 10, 12));
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(QRectF(4.5, 1.5, 4, 2));
      Page(p, {6.5, 6.5, 8, 8});
      break;
    case TToolbarIcon::Cascade:
      Window(p, {1.5, 1.5, 8, 7});
      Window(p, {4.5, 4.5, 8, 7});
      // One unit narrower than the other two, so that it ends at 14.5 like the other pictures'
      // frames.
      Window(p, {7.5, 7.5, 7, 7});
      break;
    case TToolbarIcon::TileHorizontal:
      Window(p, {1.5, 1.5, 13, 6});
      Window(p, {1.5, 8.5, 13, 6});
      break;
    case TToolbarIcon::TileVertical:
      Window(p, {1.5, 1.5, 6, 13});
      Window(p, {8.5, 1.5, 6, 13});
      break;
    case TToolbarIcon::ToolWindow:
      p.setBrush(QColor(240, 240, 240));
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.setPen(QPen(QColor(0, 0, 0), 2));
      p.drawLine(QPointF(4, 12), QPointF(11, 5));
      p.setPen(QPen(QColor(200, 40, 40), 3));
      // Starts where the shaft ends, at (11, 5), so the thicker red tip covers the joint.
      p.drawLine(QPointF(11, 5), QPointF(12.5, 3.5));
      break;
    case TToolbarIcon::ColorWindow: {
      const QColor colors[4] = {{104, 55, 43}, {88, 141, 67}, {53, 40, 121}, {184, 199, 111}};
      for (int i = 0; i < 4; ++i) {
        p.setBrush(colors[i]);
        // Whole-number division gives the row and the remainder the column: swatch 3 is at (8.5,
        // 8.5). Steps of 7 with sides of 6 keep the outlines apart.
        p.drawRect(QRectF(1.5 + (i % 2) * 7, 1.5 + (i / 2) * 7, 6, 6));
      }
      break;
    }
    case TToolbarIcon::EffectsWindow:
      p.setBrush(QColor(255, 220, 60));
      // Tips and inner corners alternate, mirrored about x = 8: (15, 6) answers (1, 6).
      p.drawPolygon(QPolygonF({{8, 1},
                               {10, 6},
                               {15, 6},
                               {11, 9.5},
                               {12.5, 15},
                               {8, 11.5},
                               {3.5, 15},
                               {5, 9.5},
                               {1, 6},
                               {6, 6}}));
      break;
    case TToolbarIcon::MoreHorizontal:
    case TToolbarIcon::MoreVertical: {
      // Two chevrons pointing along the toolbar: ">>" for a horizontal one, "v v" stacked for
      // a vertical one. Bare lines, so in the text colour: black would vanish on a dark desktop.
      p.setPen(QPen(QGuiApplication::palette().color(QPalette::ButtonText), 1.5));
      p.setBrush(Qt::NoBrush);
      const bool across = which == TToolbarIcon::MoreHorizontal;
      for (const double at : {4.0, 9.0}) {
        const QPolygonF chevron({{at, 4}, {at + 3.5, 8}, {at, 12}});
        if (across) {
          p.drawPolyline(chevron);
        } else {
          QPolygonF turned;
          // Swapping x and y turns the arrow from right to down: (4, 4), (7.5, 8), (4, 12) becomes
          // (4, 4), (8, 7.5), (12, 4).
          for (const QPointF& point : chevron) turned << QPointF(point.y(), point.x());
          p.drawPolyline(turned);
        }
      }
      break;
    }
  }
}

}  // namespace

// The value is captured by copy because the drawing function can run after this call has returned.
QIcon ToolbarIcon(TToolbarIcon which) {
  // Drawn when the toolbar or a menu first shows it, at the size shown (16 pixels, 32 on a
  // high-density screen).
  return DrawnIcon(16, 32, [which](QPainter& painter) { Draw(painter, which); });
}
