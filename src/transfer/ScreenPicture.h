#pragma once
// A picture drawn in C64 colors (a title screen, a level) turned into what the C64 shows it
// with: a character set plus a screen of screen codes and color RAM, one cell for each 8 x 8
// pixels. Identical cells share a character; when the picture holds more distinct cells than a
// set has characters, the most similar characters are merged, and the report says what that
// changed, so nothing is lost without the user knowing.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/CharScreen.h"
#include "document/CharsetDocument.h"
#include "transfer/PicturePalette.h"

// The largest picture side a screen can hold: a cell is 8 pixels.
inline constexpr int kScreenPictureMaxSide = kScreenMaxSide * 8;

// A picture that cannot become a screen: its sides are not multiples of 8 or too long.
class EScreenPicture : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TScreenPictureKind {
  Hires,       // each cell the background and one color
  Multicolor,  // each cell in pixel pairs: three shared colors and one of its own
  C64Rule,     // each cell the kind that shows it, by bit 3 of its color RAM as on the C64
};

struct TScreenPictureOptions {
  TScreenPictureKind Kind = TScreenPictureKind::Hires;
  // Shared colors given instead of chosen ($D021, $D022, $D023).
  std::optional<uint8_t> Background, D022, D023;
  // When given, every cell becomes the closest of these characters and no set is made.
  const TCharsetBytes* OntoSet = nullptr;
};

struct TScreenPictureReport {
  std::string Palette;         // the palette recognised, or the one nearest colors came from
  bool PaletteExact = true;    // every pixel was a color of Palette
  int64_t OffPalettePixels = 0;
  int InexactCells = 0;        // cells the mode (or, onto a set, no character) shows exactly
  int64_t InexactPixels = 0;   // their pixels that show another color
  int DistinctCells = 0;       // distinct characters the cells needed
  int Characters = 0;          // characters the screen uses
  int MergedCells = 0;         // cells whose character was merged into a similar one
  int64_t MergedPixels = 0;    // pixels of those cells that show differently because of it
};

struct TScreenPicture {
  TCharsetBytes Characters{};  // C64 layout; with OntoSet that set as it was
  // The color RAM each character's cell in the set takes: that of the first screen cell using it
  // (nothing for characters the screen does not use).
  std::array<std::optional<uint8_t>, 256> CharacterColors{};
  TCharScreen Screen;
  std::array<uint8_t, 3> Slots{};  // $D021, $D022, $D023
  TScreenPictureKind Kind = TScreenPictureKind::Hires;
  TScreenPictureReport Report;
};

// Throws EScreenPicture naming the size when a side is not a multiple of 8, or is 0 or longer
// than kScreenPictureMaxSide.
void CheckScreenPictureSize(int width, int height);

// The picture as a set and a screen of width/8 x height/8 cells (see the kinds above). Shared
// colors not given are chosen so that most cells are exact: hi-res the most used color as the
// background, multicolor the three that let most cells fit (ties to the most used). A cell that
// fits takes its pixels as they are; one that does not takes its most fitting color of its own
// and each other pixel the nearest color it can show. An all-background cell becomes character
// 32, the C64's space. Beyond 256 distinct characters the two closest (fewest differing pixels)
// are merged, the one fewer cells use giving way, until 256 remain.
TScreenPicture ConvertScreenPicture(const TIndexedPicture& picture,
                                    const TScreenPictureOptions& options);

// The document shows the result: its characters (unless it was mapped onto a set), the color
// RAM of their cells, multicolor and the rule as the kind needs, the shared colors, view mode
// 1x1 and the screen (its border the background). Modified is set.
void ApplyScreenPicture(TCharsetDocument& doc, const TScreenPicture& result);

// The report in lines for the user: the palette, what was inexact, what merging changed.
std::vector<std::string> DescribeScreenPicture(const TScreenPictureReport& report);

// A PNG or BMP file as a whole, up to kScreenPictureMaxSide on a side (a longer one is refused
// with EScreenPicture); transparent, when given, gets a byte per pixel (non-zero: transparent,
// alpha below half; BMP pictures are opaque). Throws EFileError when the file cannot be read.
TRgbImage ReadScreenPictureFile(const std::string& fileName,
                                std::vector<uint8_t>* transparent = nullptr);
