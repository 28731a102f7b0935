#pragma once
// The pictures of the tool buttons, drawn in code so they scale with nothing and need no
// resource files. Each fills a 25 x 25 square on a transparent background; the tool table
// names one per tool.

class QPainter;

namespace ToolPicture {

void Arrow(QPainter& p);
void Select(QPainter& p);
void Pen(QPainter& p);
void Brush(QPainter& p);
void ColorReplacer(QPainter& p);
void SprayPaint(QPainter& p);
void Line(QPainter& p);
void FloodFill(QPainter& p);
void Box(QPainter& p);
void FilledBox(QPainter& p);
void Ellipse(QPainter& p);
void FilledEllipse(QPainter& p);
void Polygon(QPainter& p);
void PushBrush(QPainter& p);
void Pick(QPainter& p);

}  // namespace ToolPicture
