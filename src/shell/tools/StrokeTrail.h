#pragma once
// Where a freehand stroke last painted, so the next point joins it with a line: a fast drag
// leaves no gaps. Shared by the freehand tools and the Push Brush.

#include <QPoint>

#include "editing/Painting.h"

class TStrokeTrail {
 public:
  void Restart() { HasLast = false; }
  // Paints the point, or the segment from the last one, on the document's display (surface
  // null) or on the surface. pixelMode paints with the brush's footprint and priority; otherwise
  // only the cells' color RAM is set (the Color Replacer).
  void PaintTo(TCharsetDocument& doc, TPaintSurface* surface, QPoint p, const TBrushParams& params,
               bool pixelMode) {
    if (surface)
      PaintOn(*surface, p, params, pixelMode);
    else
      PaintOn(doc, p, params, pixelMode);
    HasLast = true;
    Last = p;
  }

 private:
  template <class TTarget>
  void PaintOn(TTarget& target, QPoint p, const TBrushParams& params, bool pixelMode) {
    if (HasLast) {
      if (pixelMode) {
        FreehandSegment(target, Last.x(), Last.y(), p.x(), p.y(), params);
      } else {
        DrawColorLine(target, Last.x(), Last.y(), p.x(), p.y(), params.Color, false);
      }
    } else if (pixelMode) {
      FreehandDot(target, p.x(), p.y(), params);
    } else {
      PaintPoint(target, p.x(), p.y(), params.Color, ppNormal, false);
    }
  }

  bool HasLast = false;
  QPoint Last;
};
