// The screen window's Stamp Tile tool: it paints with the tile chosen in the Tiles window, and
// its Pick makes the tile under the pointer the chosen one.
#include <algorithm>

#include "document/TileMap.h"
#include "editing/TileStamp.h"
#include "shell/ChildWin.h"
#include "shell/EditStep.h"
#include "shell/MainForm.h"
#include "shell/ScreenWin.h"
#include "shell/palettes/TileForm.h"
#include "transfer/CharPadImport.h"

namespace {
// The Tiles window follows the active document: it speaks for this window's only then.
TTileForm* TileFormOf(TMDIChild* child) {
  TMainForm* main = child->Main();
  return main && main->ActiveChild() == child ? &main->EnsureTileForm() : nullptr;
}
}  // namespace

int TScreenWindow::CurrentTile() const {
  const TSharedTileSet& tiles = Child->Document().Tiles;
  if (!tiles || tiles->Count() == 0) return -1;
  if (const TTileForm* form = TileFormOf(Child)) {
    const int t = form->CurrentTile();
    if (t >= 0) return t;
  }
  return std::clamp(FTile, 0, tiles->Count() - 1);
}

void TScreenWindow::StampTileAt(QPoint cell) {
  TCharsetDocument& doc = Child->Document();
  const int t = CurrentTile();
  if (!doc.Screen || t < 0 || !doc.Screen->Contains(cell.x(), cell.y())) return;
  FTile = t;
  // The step is made only for a change, so a drag over the tile just put adds nothing to it.
  const auto colors = CharacterColors(doc);
  if (!StampTileChanges(*doc.Screen, *doc.Tiles, t, cell.x(), cell.y(), colors)) return;
  TEditStep step(*Child, uaStampTile);
  StampTile(*doc.Screen, *doc.Tiles, t, cell.x(), cell.y(), colors);
  doc.SetModified();
}

void TScreenWindow::PickTileAt(QPoint cell) {
  const TCharsetDocument& doc = Child->Document();
  if (!doc.Screen || !doc.Tiles) return;
  const int t = TileAtCell(*doc.Screen, *doc.Tiles, cell.x(), cell.y());
  if (t < 0) return;
  FTile = t;
  if (TTileForm* form = TileFormOf(Child)) form->SetCurrentTile(t);
}

void TScreenWindow::LayTileGrid() {
  TCharsetDocument& doc = Child->Document();
  if (!doc.Screen || !doc.Tiles || doc.Tiles->Count() == 0 || FBefore) return;
  const int w = doc.Tiles->Width, h = doc.Tiles->Height;
  const QPoint at = FSelection.isEmpty() ? QPoint(0, 0) : FSelection.topLeft();
  const TTileGrid grid{w, h, at.x() % w, at.y() % h};
  if (doc.Screen->TileGrid == grid) return;
  Child->ResetUndoMerge();
  TEditStep step(*Child, uaTileGrid);
  doc.Screen->TileGrid = grid;
  doc.SetModified();
}

void TScreenWindow::RemoveTileGrid() {
  TCharsetDocument& doc = Child->Document();
  if (!doc.Screen || !doc.Screen->TileGrid || FBefore) return;
  Child->ResetUndoMerge();
  TEditStep step(*Child, uaTileGrid);
  doc.Screen->TileGrid.reset();
  doc.SetModified();
}

QString TScreenWindow::TileText(QPoint cell) const {
  const TCharsetDocument& doc = Child->Document();
  if (!doc.Screen || !IsMapOfTiles(*doc.Screen, doc.Tiles.get())) return {};
  const int t = TileAtCell(*doc.Screen, *doc.Tiles, cell.x(), cell.y());
  return t < 0 ? QStringLiteral(", no tile") : QStringLiteral(", tile %1").arg(t);
}
