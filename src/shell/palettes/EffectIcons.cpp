#include "shell/palettes/EffectIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

const QColor kInk(20, 20, 20);
const QColor kFill(40, 90, 200);

// Every directional picture is drawn pointing right and turned into place.
void TurnTo(QPainter& p, int degrees) {
  const qreal c = kEffectPictureSize / 2.0;
  p.translate(c, c);
  p.rotate(degrees);
  p.translate(-c, -c);
}

void DrawShiftRight(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kFill);
  p.drawPolygon(QPolygonF({{3, 8}, {11, 8}, {11, 4}, {17, 10}, {11, 16}, {11, 12}, {3, 12}}));
}

void DrawWrapRight(QPainter& p) {
  // An arrow leaving on the right, and the track on which it comes back in from the left.
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(3, 13), QPointF(14, 13));
  p.setBrush(kInk);
  p.drawPolygon(QPolygonF({{13, 10}, {17, 13}, {13, 16}}));
  QPen track(kInk, 1, Qt::DotLine);
  p.setPen(track);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{17, 11}, {17, 4}, {3, 4}, {3, 10}}));
}

void DrawFlipHorizontal(QPainter& p) {
  // A shape and its mirror image about a dashed vertical axis.
  p.setPen(QPen(kInk, 1));
  p.setBrush(kFill);
  p.drawPolygon(QPolygonF({{8, 4}, {8, 16}, {2, 16}}));
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(QPolygonF({{12, 4}, {12, 16}, {18, 16}}));
  p.setPen(QPen(kInk, 1, Qt::DashLine));
  p.drawLine(QPointF(10, 1), QPointF(10, 19));
}

void DrawRotateRight(QPainter& p) {
  // Three quarters of a circle, turning clockwise.
  p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  const QRectF circle(4, 4, 12, 12);
  p.drawArc(circle, 180 * 16, -270 * 16);  // from the left, over the top, round to the bottom
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawPolygon(QPolygonF({{5, 16}, {11, 12}, {11, 20}}));  // at the bottom, heading left
}

}  // namespace

void DrawEffectPicture(QPainter& p, TEffectPicture picture) {
  // Turn (degrees clockwise), then mirror left-right, then draw the picture pointing right.
  struct TPlacing {
    int Turn;
    bool Mirror;
    void (*Draw)(QPainter&);
  };
  static const TPlacing kPlacings[] = {
      {270, false, DrawShiftRight},     // epShiftUp
      {90, false, DrawShiftRight},      // epShiftDown
      {180, false, DrawShiftRight},     // epShiftLeft
      {0, false, DrawShiftRight},       // epShiftRight
      {90, true, DrawWrapRight},        // epWrapUp: mirrored so the track stays on the right
      {90, false, DrawWrapRight},       // epWrapDown
      {0, true, DrawWrapRight},         // epWrapLeft: mirrored so the track stays on top
      {0, false, DrawWrapRight},        // epWrapRight
      {0, false, DrawFlipHorizontal},   // epFlipHorizontal
      {90, false, DrawFlipHorizontal},  // epFlipVertical
      {0, true, DrawRotateRight},       // epRotateLeft
      {0, false, DrawRotateRight},      // epRotateRight
  };
  const TPlacing& placing = kPlacings[picture];
  TurnTo(p, placing.Turn);
  if (placing.Mirror) {
    p.translate(kEffectPictureSize, 0);
    p.scale(-1, 1);
  }
  placing.Draw(p);
}

QPixmap EffectPicture(TEffectPicture picture) {
  QPixmap pixmap(kEffectPictureSize, kEffectPictureSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  DrawEffectPicture(p, picture);
  return pixmap;
}
