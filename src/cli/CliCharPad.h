#pragma once
// glyphorix-cli's CharPad parts: what info says of a project, the project written as version 7,
// the tiles, tile colors and map as data, and the attribute layout of --to colors.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliNotes.h"
#include "cli/CliOptions.h"
#include "document/CharsetDocument.h"

// The project's lines of info.
void PrintCharPadProject(const TCharPadProject& p, FILE* out);
// A document's lines of the same (for a native file): "tiles: N of W x H" when it has tiles, and
// with a screen and tiles "map: W x H tiles" when the screen is a map of them (with how many of
// its blocks match no tile, if any), else "map: W x H characters".
void PrintDocumentTiles(const TCharsetDocument& doc, FILE* out);

// --cells without --part, or --part with an output format or option that takes no part: a usage
// error. (Whether the input is a project is checked when it is loaded.)
void CheckCharPadOptions(const TCliOptions& o, TOutputFormat to);

// --to ctm: the project read (its characters cut to --keep-chars, the slot colors and mode of the
// document), or from other input a project of the document's characters, colors and tiles, with
// its screen's map of tiles when it is one (CtmProjectOfDocument).
std::vector<uint8_t> CharPadProjectBytes(const TCharsetDocument& doc, const TLoaded& loaded,
                                         const TCliOptions& o);

// --to colors: for a set with materials (from a project or a native file), CharPad's attribute
// layout (material in the high nibble, the color in the low); else the color of each character.
std::vector<uint8_t> CharacterColorBytes(const TCharsetDocument& doc);

// --part: the part, of the project read or else of the document (a native file:
// DocumentPartValues), as raw bytes, a PRG or P00 (header given as prefix) or source. Throws
// ECliUsage for an 8-bit cell over 255, naming it.
std::vector<uint8_t> CharPadPartBytes(const TCharsetDocument& doc, const TLoaded& loaded,
                                      const TCliOptions& o, TOutputFormat to, int startAddress,
                                      const std::vector<uint8_t>& prefix,
                                      const std::string& inputName);
