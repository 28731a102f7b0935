#include "shell/tools/ToolSet.h"

#include "shell/tools/ToolIds.h"

TToolSet::TToolSet() {
  ById[kToolArrow] = &Arrow;
  ById[kToolSelect] = &Select;
  ById[kToolPen] = &Freehand;
  ById[kToolBrush] = &Freehand;
  ById[kToolColorReplacer] = &Freehand;
  ById[kToolSprayPaint] = &Spray;
  ById[kToolLine] = &Line;
  ById[kToolFloodFill] = &Fill;
  ById[kToolBox] = &Box;
  ById[kToolFilledBox] = &Box;
  ById[kToolEllipse] = &Ellipse;
  ById[kToolFilledEllipse] = &Ellipse;
  ById[kToolPolygon] = &Polygon;
  ById[kToolPushBrush] = &Push;
  CanPend = {&Paste, &Line, &Box, &Ellipse, &Polygon};
}

TTool& TToolSet::ForId(int id) {
  if (id < 0 || id >= int(ById.size())) return Arrow;
  return *ById[size_t(id)];
}

TTool* TToolSet::Pending() {
  for (TTool* tool : CanPend)
    if (tool->Pending()) return tool;
  return nullptr;
}

const TTool* TToolSet::Pending() const {
  return const_cast<TToolSet*>(this)->Pending();
}
