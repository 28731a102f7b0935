#pragma once
// The tool window's options as plain values: what the preferences store keeps between runs, and
// the snapshot a drawing tool takes at each press, so a drag works with the options it started
// with and no tool reaches into a widget mid-stroke. The order of the stored fields is the
// store's own.

#include <cstdint>

struct TToolOptions {
  int32_t Selected = 0;  // the current tool
  int32_t FreeDrawSize = 1;
  int32_t FreeDrawStyle = 0;  // TBrushShape
  int32_t LineSize = 1;
  int32_t LineStyle = 0;
  int32_t SprayPaintFlow = 25;
  int32_t SprayPaintSize = 6;
  int32_t BoxSize = 1;
  bool Square = false;        // Box type "Square" (else "Rectangle")
  bool FilledSquare = false;  // Filled Box type "Square"
  int32_t EllipseSize = 1;
  bool Circle = false;  // Ellipse type "Circle" (else "Ellipse")
  bool FilledCircle = false;
  int32_t PolygonSize = 1;
  bool PolygonClosed = true;  // "Polygon" (else "Polyline")
  int32_t PushBrushSize = 1;
  int32_t PushBrushStyle = 0;
  // "Paint Operation Priority" (TPaintPriority): taken by the tools, not stored between runs.
  int32_t PaintPriority = 0;
  bool operator==(const TToolOptions&) const = default;
};
