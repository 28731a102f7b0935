#include "editing/Remap.h"

void RemapTo(TCharsetDocument& doc, TCharsetViewMode target) {
  if (target == doc.ViewMode()) return;
  doc.ClearBackup();
  // Both maps are those of all 256 characters, also in ECM, where the display's banks share 64
  // images and no arrangement of them could keep what every cell shows: there the 256 stored
  // characters move as they do outside ECM.
  const TViewMap& from = doc.ViewMap(doc.ViewMode());
  const TViewMap& to = doc.ViewMap(target);
  for (int i = 0; i < kPlaneSize; ++i) {
    const TStoredPos p = to[size_t(i)], q = from[size_t(i)];
    doc.BackupPlane[PlaneIndex(p.sx, p.sy)] = doc.PixelPlane[PlaneIndex(q.sx, q.sy)];
  }
  if (doc.BackupPlane == doc.PixelPlane) return;
  doc.PixelPlane = doc.BackupPlane;
  doc.SetModified();
}
