#pragma once
// Pen, Brush and Color Replacer: a stroke painted at every point the pointer passes, joined into
// lines. The left button paints with the chosen color slot and the paint priority; the right
// button erases to the background whatever the priority. The Pen paints single pixels (pairs in
// multicolor), the Brush the footprint of its size and shape, the Color Replacer sets only the
// color RAM of the cells it passes.

#include "shell/tools/StrokeTrail.h"
#include "shell/tools/Tool.h"

class TFreehandTool : public TTool {
 public:
  void Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) override;
  void Move(TToolHost& host, const TToolEvent& event) override;

 private:
  TBrushParams StrokeParams() const;
  bool PixelMode() const;

  TToolContext Context;
  Qt::MouseButton StrokeButton = Qt::LeftButton;  // the button that began the stroke
  TStrokeTrail Trail;
};
