#include "editing/Remap.h"

void RemapTo(TCharsetDocument& doc, TCharsetViewMode target) {
  if (target == doc.ViewMode()) return;
  doc.ClearBackup();
  const TViewMap& to = doc.ViewMap(target);
  for (int dx = 0; dx < kDisplayWidth; ++dx)
    for (int dy = 0; dy < kDisplayHeight; ++dy) {
      const TStoredPos p = to[dx * kDisplayHeight + dy];
      doc.BackupPlane[PlaneIndex(p.sx, p.sy)] = doc.GetBit(dx, dy);
    }
  if (doc.BackupPlane == doc.PixelPlane) return;
  doc.PixelPlane = doc.BackupPlane;
  doc.SetModified();
}
