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

// The single-key shortcuts: the letter of each tool id, in id order ('q' Arrow .. 'f' Push
// Brush); '1'..'4' choose the color source and 'z' the tool used before.
inline constexpr char kToolKeys[] = "qwertyuiopasdf";
