#pragma once
// How a document window shows its picture, beside the picture grid's own defaults (a white
// surround, light gray lines, outlines by exclusive-or): a neutral dark surround that does not
// outshine the picture, grid lines that stay visible on black and on white pixels with the lines
// between cells the stronger, and outlines that show on any color.

#include "view/PictureRenderer.h"

class TC64CharsetGrid;

// $00BBGGRR.
inline constexpr TColor kSurroundColor = 0x303030;
// Half way between black and white, so it shows on both.
inline constexpr TColor kPixelLineColor = 0x808080;
// A clear blue, away from the grays of the palette: the lines between cells stand out from those
// between pixels.
inline constexpr TColor kCellLineColor = 0xD08838;

void ApplyEditorLook(TC64CharsetGrid& grid);
