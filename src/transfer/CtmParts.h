#pragma once
// Pieces of a CharPad project for a build: the tiles, their colors or the map as plain data, and
// the project cut down to a range of its characters.

#include <cstdint>
#include <string>
#include <vector>

#include "document/CharsetDocument.h"
#include "transfer/CharsetExport.h"
#include "transfer/CtmProject.h"

enum class TCtmPart { Tiles, TileColors, Map };

// "tiles", "tile-colors", "map".
const char* CtmPartName(TCtmPart part);
// The label a part has in source: "tiles", "tilecolors", "map".
const char* CtmPartLabel(TCtmPart part);

// The part's values in order: each tile's character cells row by row, one color per tile, or the
// map's cells row by row. Throws EFileError naming fileName when the project has no such part.
std::vector<uint16_t> CtmPartValues(const TCtmProject& p, TCtmPart part,
                                    const std::string& fileName);
// The same parts of a document (a native file): each tile's cells, one color per tile of a set
// colored per tile, and the map: on a screen that is a map of the set's tiles (TileMap.h) the
// tile of each whole block, else the screen codes row by row (a map of characters). Throws
// EFileError naming fileName when the document has no such part, and for a map of tiles with a
// block that matches no tile, naming the first such block (a build never gets a map that is not
// the one the screen shows).
std::vector<uint16_t> DocumentPartValues(const TCharsetDocument& doc, TCtmPart part,
                                         const std::string& fileName);

// The values as bytes, one each (cellBytes 1; a value over 255 keeps only its low byte, which the
// caller refuses first) or two each, low byte first.
std::vector<uint8_t> CtmPartBytes(const std::vector<uint16_t>& values, int cellBytes);
// The bytes as source in the export's formats (efAcme .. efC), under one label (prefix + label),
// 16 bytes a line.
std::string CtmPartSource(const std::vector<uint8_t>& bytes, TExportFormat format,
                          const std::string& label, const std::string& segment);

// The project with only characters first..last (last past the end stops at the end): tile and
// map cells are counted from first, and a cell naming a character outside the range becomes 0.
TCtmProject KeepCtmCharacters(const TCtmProject& p, int first, int last);
