#include "shell/tools/ToolPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

const QColor kInk(20, 20, 20);
const QColor kPaint(40, 90, 200);    // the colour a tool puts down
const QColor kOther(210, 60, 50);    // a second colour (colour replacer)
const QColor kWood(190, 140, 70);    // handles
const QColor kMetal(150, 150, 160);  // ferrules, nozzles, buckets

void DrawBrushShape(QPainter& p, int dx) {
  // Handle to the upper right, bristles with paint to the lower left.
  p.setPen(QPen(kInk, 1));
  p.setBrush(kWood);
  p.drawPolygon(QPolygon({{13 + dx, 9}, {20 + dx, 2}, {22 + dx, 4}, {15 + dx, 11}}));
  p.setBrush(kMetal);
  p.drawPolygon(QPolygon({{10 + dx, 12}, {13 + dx, 9}, {15 + dx, 11}, {12 + dx, 14}}));
  p.setBrush(kPaint);
  QPainterPath tuft;
  tuft.moveTo(10 + dx, 12);
  tuft.cubicTo(6 + dx, 13, 4 + dx, 17, 2 + dx, 21);
  tuft.cubicTo(7 + dx, 20, 11 + dx, 17, 12 + dx, 14);
  tuft.closeSubpath();
  p.drawPath(tuft);
}

void DrawBox(QPainter& p, bool filled) {
  p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(filled ? QBrush(kPaint) : QBrush(Qt::NoBrush));
  p.drawRect(4, 6, 17, 13);
}

void DrawEllipse(QPainter& p, bool filled) {
  p.setPen(QPen(kInk, 2));
  p.setBrush(filled ? QBrush(kPaint) : QBrush(Qt::NoBrush));
  p.drawEllipse(QRectF(3, 6, 19, 13));
}

}  // namespace

namespace ToolPicture {

void Arrow(QPainter& p) {
  const QPolygon arrow({{5, 3}, {5, 20}, {9, 16}, {12, 22}, {15, 21}, {12, 15}, {17, 15}});
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  p.drawPolygon(arrow);
}

void Select(QPainter& p) {
  QPen pen(kInk, 1, Qt::DashLine);
  pen.setDashPattern({2, 2});
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(3, 5, 18, 14);
}

void Pen(QPainter& p) {
  // A pencil lying from lower left to upper right, its tip at the lower left.
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(240, 200, 60));
  p.drawPolygon(QPolygon({{7, 14}, {17, 4}, {21, 8}, {11, 18}}));
  p.setBrush(QColor(235, 210, 170));
  p.drawPolygon(QPolygon({{7, 14}, {11, 18}, {4, 21}}));
  p.setBrush(kInk);
  p.drawPolygon(QPolygon({{4, 21}, {5, 18}, {7, 20}}));
}

void Brush(QPainter& p) {
  DrawBrushShape(p, 0);
}

void ColorReplacer(QPainter& p) {
  // Two colours side by side and an arrow from one to the other.
  p.setPen(QPen(kInk, 1));
  p.setBrush(kOther);
  p.drawRect(2, 6, 8, 12);
  p.setBrush(kPaint);
  p.drawRect(15, 6, 8, 12);
  p.setBrush(kInk);
  p.drawLine(10, 12, 13, 12);
  p.drawPolygon(QPolygon({{12, 9}, {15, 12}, {12, 15}}));
}

void SprayPaint(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kMetal);
  p.drawRect(13, 10, 8, 12);
  p.setBrush(kInk);
  p.drawRect(15, 7, 4, 3);
  // The mist: a fan of dots to the left of the nozzle.
  p.setPen(Qt::NoPen);
  p.setBrush(kPaint);
  static const int kDots[][2] = {{11, 7}, {8, 4},  {8, 8}, {5, 6},  {4, 2},  {3, 10},
                                 {6, 11}, {9, 12}, {2, 5}, {5, 14}, {10, 2}, {1, 8}};
  for (const auto& d : kDots) p.drawRect(d[0], d[1], 2, 2);
}

void Line(QPainter& p) {
  p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(3, 21, 21, 3);
}

void FloodFill(QPainter& p) {
  // A tipped bucket pouring a drop.
  p.setPen(QPen(kInk, 1));
  p.setBrush(kMetal);
  p.drawPolygon(QPolygon({{6, 9}, {14, 3}, {21, 12}, {13, 18}}));
  p.setBrush(kPaint);
  p.drawPolygon(QPolygon({{6, 9}, {13, 18}, {9, 16}}));
  QPainterPath drop;
  drop.moveTo(5, 13);
  drop.cubicTo(2, 17, 2, 21, 5, 21);
  drop.cubicTo(8, 21, 8, 17, 5, 13);
  p.drawPath(drop);
}

void Box(QPainter& p) {
  DrawBox(p, false);
}

void FilledBox(QPainter& p) {
  DrawBox(p, true);
}

void Ellipse(QPainter& p) {
  DrawEllipse(p, false);
}

void FilledEllipse(QPainter& p) {
  DrawEllipse(p, true);
}

void Polygon(QPainter& p) {
  p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(QPolygon({{4, 19}, {8, 4}, {15, 10}, {21, 5}, {20, 20}}));
}

void PushBrush(QPainter& p) {
  // A brush with motion lines behind it: it drags the colour it picked up along.
  DrawBrushShape(p, 2);
  p.setPen(QPen(kInk, 1));
  p.drawLine(1, 4, 7, 4);
  p.drawLine(3, 7, 9, 7);
  p.drawLine(1, 10, 6, 10);
}

void Pick(QPainter& p) {
  // A dropper held slanted, its bulb at the upper right and a drop of the picked colour below.
  p.setPen(QPen(kInk, 1));
  p.setBrush(kInk);
  p.drawEllipse(QRectF(15, 2, 7, 7));
  p.setBrush(kMetal);
  p.drawPolygon(QPolygon({{14, 7}, {17, 10}, {7, 20}, {4, 17}}));
  p.setBrush(kPaint);
  p.drawPolygon(QPolygon({{8, 15}, {10, 17}, {7, 20}, {5, 18}}));
  p.drawEllipse(QRectF(2, 20, 3, 3));
}

}  // namespace ToolPicture
