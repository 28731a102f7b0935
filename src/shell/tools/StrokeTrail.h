#pragma once
// Where a freehand stroke last painted, so the next point joins it with a line: a fast drag
// leaves no gaps. Shared by the freehand tools and the Push Brush.

#include <QPoint>

#include "editing/Painting.h"

class TStrokeTrail {
 public:
  void Restart() { HasLast = false; }
  // Paints the point, or the segment from the last one. pixelMode paints with the brush's
  // footprint and priority; otherwise only the cells' color RAM is set (the Color Replacer).
  void PaintTo(TCharsetDocument& doc, QPoint p, const TBrushParams& params, bool pixelMode) {
    if (HasLast) {
      if (pixelMode) {
        FreehandSegment(doc, Last.x(), Last.y(), p.x(), p.y(), params);
      } else {
        DrawColorLine(doc, Last.x(), Last.y(), p.x(), p.y(), params.Color, false);
      }
    } else if (pixelMode) {
      FreehandDot(doc, p.x(), p.y(), params);
    } else {
      PaintPoint(doc, p.x(), p.y(), params.Color, ppNormal, false);
    }
    HasLast = true;
    Last = p;
  }

 private:
  bool HasLast = false;
  QPoint Last;
};
