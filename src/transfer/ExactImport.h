#pragma once
// Import of pictures drawn in C64 colors without losing anything: when every pixel is one of the
// sixteen palette colors and the picture can be shown exactly in the chosen mode, its pixels and
// colors are taken as they are instead of being reduced by brightness. A picture the program
// exported itself (RenderDisplay, in view mode 1x1) comes back as the set it was made of.

#include <array>
#include <cstdint>
#include <optional>

#include "document/CharsetDocument.h"
#include "transfer/RgbImage.h"

// The palette index whose color is exactly c.
std::optional<uint8_t> ExactPaletteIndex(TRgb c);

// Shared colors that show the top-left 256 x 64 of the picture (multicolor: its pixel pairs, which
// must be equal) exactly: hi-res one background (slot 0), multicolor slots 0, 1 and 2; every cell
// then holds at most one other color, its color RAM. `preferred` are kept wherever they still
// let every cell fit; the slots that cannot keep theirs take the most used colors that fit.
// Nothing when a pixel is no palette color, a multicolor pair is two colors, or no choice fits.
// With c64Rule (multicolor only, the C64 color RAM rule) a cell fits as either kind: hi-res (the
// background and one color 0..7, pixels as they are) or multicolor (equal pairs, the three shared
// colors and one color 0..7).
std::optional<std::array<uint8_t, 3>> ChooseExactSlotColors(const TRgbImage& picture,
                                                            bool multicolor,
                                                            std::array<uint8_t, 3> preferred,
                                                            bool c64Rule = false);

// When ChooseExactSlotColors finds colors (preferring the document's own slot colors): sets
// Multicolor and ViewMode 1x1 (no data moved), the slot colors (and the line colors of every row
// when the document shows line colors), the color RAM of each cell that shows it, and the pixels
// of the picture's area; returns true. Cells whose pixels all show shared colors keep their color
// RAM; pixels outside the picture keep their values; Modified is not changed. Otherwise returns
// false and leaves the document as it was.
// When the document has the C64 color RAM rule on (and multicolor is asked for), each cell of the
// picture's area becomes the kind that shows it: its color RAM is the hi-res color (bit 3 clear)
// or the multicolor one with bit 3 set. Where both kinds show a cell, the kind its color RAM
// already has is kept (so an exported set comes back as it was); otherwise a cell with a color of
// its own becomes hi-res and one drawn in shared colors only multicolor. A cell showing only the
// background keeps its color RAM.
bool ImportExactPicture(TCharsetDocument& doc, const TRgbImage& picture, bool multicolor);
