#pragma once
// A CharPad project's tiles as the document's tile set, and back.

#include "document/TileSet.h"
#include "transfer/CtmProject.h"

// The project's tiles over the characters first .. first + count - 1 (those a document keeps):
// each cell's character taken down by first, a cell of a character not kept becomes 0. Tile colors
// when the project colors per tile, tags and names (cut to 32 characters, without 0 bytes). None
// when the project has no tiles or tiles the document cannot hold (a side over 10).
TSharedTileSet TileSetOfProject(const TCtmProject& p, int first, int count);

// The tile set into a project of the document: tiles on, their cells, tags, names, and, for a set
// colored per tile, the tile colors with the project's coloring per tile.
void PutTileSet(const TTileSet& set, TCtmProject& p);
