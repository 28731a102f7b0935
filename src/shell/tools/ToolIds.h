#pragma once
// The drawing tools by their tool-window page (TToolForm::CurrentTool), as the document window's
// mouse routing tells them apart.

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
};
