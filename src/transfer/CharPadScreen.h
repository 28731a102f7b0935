#pragma once
// A CharPad project's map as a document's screen: a map of characters as it is, a map of tiles
// expanded into the tiles' characters, each cell colored as the project colors it (per
// character, per tile or one color for all). A map of tiles stays one: the screen keeps the tile
// grid (TCharScreen::TileGrid), so the tile of each block can be read back from its characters.

#include <memory>

#include "document/CharScreen.h"
#include "transfer/CharPadImport.h"

// The screen of the project's map; null when it has none. Character numbers count from the
// first character kept (a cell showing a character that was not kept becomes 0, as it is
// nowhere in the document), and a map wider or higher than kScreenMaxSide cells keeps its
// top-left kScreenMaxSide cells each way. A map of tiles the document can hold (TileSetOfProject)
// gets the grid of its tile size from the top-left cell. The border takes the project's screen
// color. In ECM the codes stay as they are, banks included (a project of 64 images shows them on
// every bank).
std::unique_ptr<TCharScreen> ScreenFromProject(const TCharPadProject& project);
