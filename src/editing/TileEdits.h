#pragma once
// The edits of a document's tile set, as the Tiles window makes them. The set is shared with the
// undo records, so none of these changes it in place: each puts a changed copy into `tiles` and
// returns true, or leaves `tiles` as it is and returns false when the edit changes nothing (an
// index out of range, the same value again).

#include <string>

#include "document/CharsetDocument.h"

// A new tile of the characters that display cells left..right x top..bottom show in `mode`, at
// the end of the set (the set is made, of the block's size, when there is none). Returns "" when
// added, else why not: a block over 10 x 10, or of another size than the set's tiles.
std::string AddTileFromCells(TSharedTileSet& tiles, TCharsetViewMode mode, int left, int top,
                             int right, int bottom);
// Removes tile t; the last one gone leaves no set.
bool DeleteTile(TSharedTileSet& tiles, int t);
// Moves tile `from` to the place `to`, the others closing up.
bool MoveTile(TSharedTileSet& tiles, int from, int to);
// Cell (x, y) of tile t shows character `code` (stamping a character into a tile).
bool SetTileCell(TSharedTileSet& tiles, int t, int x, int y, uint8_t code);
// The name, cut to 32 characters and without 0 bytes.
bool RenameTile(TSharedTileSet& tiles, int t, const std::string& name);
bool SetTileTag(TSharedTileSet& tiles, int t, uint8_t tag);
