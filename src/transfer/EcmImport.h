#pragma once
// Import of a picture into a document in extended color mode: exactly when the picture is what
// ECM can show in the document's view mode (the picture the program exports of it comes back as
// the set it was made of), else nothing.

#include "document/CharsetDocument.h"
#include "transfer/RgbImage.h"

// The top-left 256 x 64 of the picture as the display of an ECM document: each bank's background
// is the color most of its cells' pixels show (the document's own slot color where that ties), a
// cell may hold one color besides its background (its color RAM), and the cells of the four
// banks that share an image must show the same image. When all that holds: the four backgrounds,
// the images of characters 0..63 and the color RAM of the cells that show a color of their own are
// set, and true is returned (cells wholly outside the picture, and characters 64..255, keep what
// they held). Otherwise false, and the document is left as it was. Modified is not changed.
bool ImportEcmPicture(TCharsetDocument& doc, const TRgbImage& picture);
