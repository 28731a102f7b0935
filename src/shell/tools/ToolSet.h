#pragma once
// One object of each tool family for a document window, made once with the window. Which object
// runs which tool id is the tool table's (ToolTable.h) Family column.

#include <array>

#include "shell/palettes/ToolOptions.h"
#include "shell/tools/ArrowTool.h"
#include "shell/tools/FigureTool.h"
#include "shell/tools/FloodFillTool.h"
#include "shell/tools/FreehandTool.h"
#include "shell/tools/PastePlacement.h"
#include "shell/tools/PickTool.h"
#include "shell/tools/PolygonTool.h"
#include "shell/tools/PushBrushTool.h"
#include "shell/tools/SelectTool.h"
#include "shell/tools/SprayTool.h"
#include "shell/tools/ToolIds.h"
#include "shell/tools/ToolTable.h"

class TToolSet {
 public:
  TToolSet();
  TToolSet(const TToolSet&) = delete;
  TToolSet& operator=(const TToolSet&) = delete;

  // The object behind a tool id; ids outside the table get the Arrow.
  TTool& ForId(TToolId id) { return id < 0 || id >= kToolCount ? Arrow : *ById[size_t(id)]; }
  // The one tool whose figure or placement is pending, or nullptr. Starting any figure first
  // withdraws the pending one, so there is never more than one.
  TTool* Pending();
  const TTool* Pending() const;

  TPastePlacement Paste;

 private:
  TArrowTool Arrow;
  TSelectTool Select;
  TFreehandTool Freehand;
  TSprayTool Spray;
  TFloodFillTool Fill;
  TFigureTool Line{TFigureTool::fkLine};
  TFigureTool Box{TFigureTool::fkBox};
  TFigureTool Ellipse{TFigureTool::fkEllipse};
  TPolygonTool Polygon;
  TPushBrushTool Push;
  TPickTool Pick;
  TTool& Runner(TToolFamily family);

  std::array<TTool*, kToolCount> ById{};
  std::array<TTool*, 5> CanPend{};
};
