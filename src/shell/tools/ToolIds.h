#pragma once
// The drawing tools by their tool-window page (TToolForm::CurrentTool), as the document window's
// mouse routing tells them apart. Everything else about a tool (name, key, icon, options, the
// object that runs it) is its row in ToolTable.cpp.

enum TToolId : int {
  kToolArrow = 0,
  kToolSelect = 1,
  kToolPen = 2,
  kToolBrush = 3,
  kToolColorReplacer = 4,
  kToolSprayPaint = 5,
  kToolLine = 6,
  kToolFloodFill = 7,
  kToolBox = 8,
  kToolFilledBox = 9,
  kToolEllipse = 10,
  kToolFilledEllipse = 11,
  kToolPolygon = 12,
  kToolPushBrush = 13,
  kToolPick = 14,
};

// How many tools there are; ids are 0..kToolCount - 1 with no gaps.
inline constexpr int kToolCount = kToolPick + 1;
