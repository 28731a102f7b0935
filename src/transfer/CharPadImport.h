#pragma once
// CharPad project files (.ctm, format versions 5 to 9) into a document, and per-character color
// files.
//
// A project holds far more than a character set: tiles, a map, a material for each character.
// A document takes 256 character images (the first 256 unless asked otherwise), the color of
// each character (into the color RAM of the cell that shows it), each one's material, the tiles,
// the screen color and the two multicolor colors, and the multicolor flag. What else the project
// held is reported, not imported.
//
// Every count and length a header claims is checked against the file before anything is read;
// a file that claims more than it holds is an EFileError naming the file, never a read past the
// end.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/CharsetDocument.h"
#include "transfer/CtmProject.h"

// The characters of a project that are imported: FIRST to LAST (at most 256 of them).
struct TCharPadKeep {
  int First = 0;
  int Last = 255;
};

// What a project file holds, as far as a character set document takes it, and the whole project
// beside it.
struct TCharPadProject {
  int Version = 0;
  int CharacterCount = 0;                 // in the file; only the kept ones are imported
  int FirstKept = 0;                      // the project's character that becomes character 0
  int KeptCount = 0;                      // at most 256
  int MapCellsNotKept = 0;                // map cells that show a character not kept
  TCharsetBytes Characters{};             // the kept images; missing ones stay 0
  std::array<uint8_t, 256> Attributes{};  // low nibble color, high nibble material
  uint8_t ScreenColor = 0;                // $D021
  uint8_t MultiColor1 = 0;                // $D022
  uint8_t MultiColor2 = 0;                // $D023
  uint8_t CharacterColor = 0;
  TCharPadColoring Coloring = cpcGlobal;
  bool Multicolor = false;
  // Extended color mode: the images of characters 0..63 on four backgrounds, item c (a screen
  // code) keeping its own color; an item beyond the project's count takes the color of c & 63.
  bool Ecm = false;
  uint8_t Background4 = 0;  // $D024
  bool HasMaterials = false;  // some character's high attribute nibble is not 0
  int TileCount = 0;          // 0: the project uses no tiles
  int TileWidth = 0;
  int TileHeight = 0;
  bool HasMap = false;
  int MapWidth = 0;
  int MapHeight = 0;

  TCtmProject Project;  // everything the file held

  // The color RAM value (0..15) of a cell that shows character c (0..255).
  uint8_t CharacterColorOf(int c) const;
};

// The document's part of a project read in full: the characters `keep` names. Throws EFileError
// naming fileName when the range is empty or outside the project.
TCharPadProject KeepCharPadCharacters(const TCtmProject& project, const TCharPadKeep& keep,
                                      const std::string& fileName);

// The largest project file read; anything larger is refused before it is read.
constexpr size_t kMaxCharPadFileSize = size_t(64) << 20;

// True for the extension ".ctm" in any case.
bool IsCharPadFile(const std::string& fileName);
// True when the bytes start with the project signature "CTM".
bool HasCharPadSignature(const uint8_t* data, size_t size);

// Reads a project from bytes in memory. Throws EFileError naming fileName when the bytes are not
// a project of a supported version or claim more than they hold.
TCharPadProject ParseCharPadProject(const uint8_t* data, size_t size, const std::string& fileName,
                                    const TCharPadKeep& keep = {});
// Reads a project file (regular files only; a pipe or device is refused).
TCharPadProject ReadCharPadFile(const std::string& fileName, const TCharPadKeep& keep = {});

// Makes the project the document's pixels, color RAM, colors of slots 0..2 ($D024 too) and its
// mode (hi-res, multicolor or ECM); the view mode decides which cell shows which character. Each
// kept character's material, the tiles (TileSetOfProject) and the map, as the document's screen,
// come along. The C64 color RAM rule is turned on for a multicolor project colored per character
// and off for any other. Modified is cleared.
void ApplyCharPadProject(TCharsetDocument& doc, const TCharPadProject& project);
// ReadCharPadFile, then ApplyCharPadProject; on an error the document is left as it was.
TCharPadProject ImportCharPadFile(TCharsetDocument& doc, const std::string& fileName,
                                  const TCharPadKeep& keep = {});

// --- per-character color files: one color RAM value per character, in character order ---

constexpr size_t kColorFileSize = 256;
using TCharacterColors = std::array<uint8_t, kColorFileSize>;

// The color RAM value (low nibble) of the cell showing each character in the current view mode.
TCharacterColors CharacterColors(const TCharsetDocument& doc);
// Gives the cell showing character c the low nibble of colors[c], for c below count (at most
// 256); the other cells keep their color. Returns true when any cell changed; Modified is set
// then.
bool ApplyCharacterColors(TCharsetDocument& doc, const uint8_t* colors, size_t count);
// A color file: 1 to 256 bytes, one per character from character 0. Throws EFileError naming
// the file for an empty or longer file, or one that cannot be read.
std::vector<uint8_t> ReadColorFile(const std::string& fileName);
// Writes the 256 values of CharacterColors through WriteFileAtomically.
void ExportColorFile(const TCharsetDocument& doc, const std::string& fileName);

// --- the document as a project ---

// A project of the document's 256 characters, each colored per character with the color of the
// cell that shows it (CharacterColors) and its material, the slot colors, the multicolor flag and
// the document's tiles (PutTileSet; colored per tile when the tiles are). When the screen is a map
// of those tiles (TileMap.h), the map is its map of tiles; throws EFileError naming the first
// block that matches no tile then. A screen of a set without tiles is the map of characters
// (CtmExport.h). Else the map is empty.
TCtmProject CtmProjectOfDocument(const TCharsetDocument& doc);
