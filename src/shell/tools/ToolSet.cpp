/*
 * Maps tool ids to the tool objects this set owns, and finds the one that is pending. Both arrays
 * point at the set's own members, so a copied array would still point into the original set.
 */
#include "shell/tools/ToolSet.h"

TToolSet::TToolSet() {
  // Ids may share an object: Pen, Brush and Color Replacer all lead to Freehand.
  for (const TToolRow& row : ToolTable()) ById[size_t(row.Id)] = &Runner(row.Family);
  CanPend = {&Paste, &Line, &Box, &Ellipse, &Polygon};
}

TTool& TToolSet::Runner(TToolFamily family) {
  switch (family) {
    case TToolFamily::Arrow:
      return Arrow;
    case TToolFamily::Select:
      return Select;
    case TToolFamily::Freehand:
      return Freehand;
    case TToolFamily::Spray:
      return Spray;
    case TToolFamily::FloodFill:
      return Fill;
    case TToolFamily::Line:
      return Line;
    case TToolFamily::Box:
      return Box;
    case TToolFamily::Ellipse:
      return Ellipse;
    case TToolFamily::Polygon:
      return Polygon;
    case TToolFamily::PushBrush:
      return Push;
    case TToolFamily::Pick:
      return Pick;
  }
  return Arrow;
}

TTool* TToolSet::Pending() {
  for (TTool* tool : CanPend)
    if (tool->Pending()) return tool;
  return nullptr;
}

const TTool* TToolSet::Pending() const {
  // The search writes to no member, so the const form can borrow it.
  return const_cast<TToolSet*>(this)->Pending();
}
