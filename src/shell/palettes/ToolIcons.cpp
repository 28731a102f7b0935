/*
 * Renders a tool's picture by lending its table row a painter.
 */
#include "shell/palettes/ToolIcons.h"

#include <QPainter>

#include "shell/tools/ToolTable.h"

QPixmap ToolIcon(int tool) {
  if (tool < 0 || tool >= kToolCount) return {};
  QPixmap pixmap(kToolIconSize, kToolIconSize);
  // A new pixmap holds undefined pixels until filled.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  ToolRow(TToolId(tool)).Icon(p);
  return pixmap;
}
