#pragma once
// Conversion of a 24-bit picture into a character set, reducing every pixel to the nearest of a
// few C64 colors by brightness, optionally with error diffusion. No toolkit: the picture file is
// read in BitmapFile.h.

#include <array>
#include <cstdint>

#include "document/C64Palette.h"
#include "document/CharsetDocument.h"
#include "transfer/RgbImage.h"

// (32 * r + 64 * g + 12 * b) / 108, 0..255.
int Brightness(TRgb c);

// Palette indices a pixel may become, in list order; position k shows as bit k (hi-res) or pair
// value k (multicolor) once the colors of SetupImportColors are set.
inline constexpr std::array<uint8_t, 2> kHiresCandidates = {0, 1};
inline constexpr std::array<uint8_t, 4> kMulticolorCandidates = {0, 11, 12, 15};

// The list position whose brightness is nearest to `brightness`; a tie goes to the later one.
int ChooseCandidate(int brightness, bool multicolor);

// Each of the first min(height, 64) rows: pixel a := channel-wise (p[2a] + p[2a+1]) / 2; the
// picture then is width / 2 wide, at most 128.
void HalvePicture(TRgbImage& picture);

// Passes the error of the pixel just converted at (x, y) to its right, below-left, below and
// below-right neighbours inside the picture (7/16, 1/16, 5/16, 3/16), rounding halves to even and
// clamping each channel to 0..255.
void DiffuseError(TRgbImage& picture, int x, int y, int errorR, int errorG, int errorB);

// Sets Multicolor and ViewMode 1x1 (no data moved) and the candidates' colors, then converts the
// top-left 256 x 64 (multicolor: 128 x 64 after halving) of the picture into the pixel plane;
// other pixels keep their values. Modified is not changed. The picture is the working copy the
// diffusion writes into.
void ConvertPicture(TCharsetDocument& doc, TRgbImage picture, bool multicolor, bool dither);

// What importing a picture does: the exact import (ImportExactPicture) when the picture is made of
// C64 colors that the mode can show (then true), else ConvertPicture (false). A document in ECM
// (multicolor is not asked for then) takes ImportEcmPicture, or else ConvertPicture in hi-res.
bool ImportPicture(TCharsetDocument& doc, TRgbImage picture, bool multicolor, bool dither);

// The display as exported: 256 x 64, one pixel per C64 pixel, in the current view mode.
TRgbImage RenderDisplay(const TCharsetDocument& doc);
