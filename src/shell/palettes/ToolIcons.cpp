#include "shell/palettes/ToolIcons.h"

#include <QPainter>

#include "shell/tools/ToolTable.h"

void DrawToolIcon(QPainter& p, int tool) {
  if (tool < 0 || tool >= kToolCount) return;
  ToolRow(TToolId(tool)).Icon(p);
}

QPixmap ToolIcon(int tool) {
  if (tool < 0 || tool >= kToolCount) return {};
  QPixmap pixmap(kToolIconSize, kToolIconSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  DrawToolIcon(p, tool);
  return pixmap;
}
