/*
 * Turns a picture into character pixels, either exactly or by matching brightness. ImportPicture
 * tries an exact import first and falls back to ConvertPicture, which sets the document's colors
 * and then walks the picture row by row, left to right. With dithering, each pixel's error is
 * written back into the same working picture, so later pixels are matched with the errors of
 * earlier ones already added.
 */
#include "transfer/BitmapImport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "transfer/BitmapRender.h"
#include "transfer/ExactImport.h"
#include "transfer/EcmImport.h"

namespace {

// Offsets point only to pixels that come later in the row-by-row walk, so an error never reaches
// one already converted.
struct TNeighbour {
  int dx, dy;
  double weight;
};
// Below-left gets 1/16 and below-right 3/16 of the error.
constexpr std::array<TNeighbour, 4> kDiffusion = {
    {{1, 0, 7.0 / 16}, {-1, 1, 1.0 / 16}, {0, 1, 5.0 / 16}, {1, 1, 3.0 / 16}}};

std::span<const uint8_t> Candidates(bool multicolor) {
  if (multicolor) return kMulticolorCandidates;
  return kHiresCandidates;
}

// Clamping comes before the cast because converting an out-of-range double to uint8_t is
// undefined: 250 with error 100 and weight 7/16 gives 294, stored as 255.
uint8_t Diffused(uint8_t value, int error, double weight) {
  const double v = std::nearbyint(double(value) + double(error) * weight);
  return uint8_t(std::clamp(v, 0.0, 255.0));
}

}  // namespace

int Brightness(TRgb c) {
  return (32 * c.r + 64 * c.g + 12 * c.b) / 108;
}

int ChooseCandidate(int brightness, bool multicolor) {
  // 1000 is above any possible distance (at most 255), so the first candidate is always accepted.
  int best = 1000, choice = 0;
  const auto candidates = Candidates(multicolor);
  for (int k = 0; k < int(candidates.size()); ++k) {
    const int d = std::abs(brightness - Brightness(PaletteColor(candidates[k])));
    // With <=, brightness 34 in multicolor, 34 away from both 0 and 68, yields position 1.
    if (d <= best) {
      best = d;
      choice = k;
    }
    if (d == 0) break;
  }
  return choice;
}

void HalvePicture(TRgbImage& picture) {
  // An odd last column is dropped: width 3 gives 1, and width 1 gives an empty picture.
  const int width = std::min(picture.Width / 2, 128);
  TRgbImage halved(width, picture.Height);
  for (int y = 0; y < picture.Height; ++y)
    for (int a = 0; a < width; ++a) {
      if (y < kDisplayHeight) {
        const TRgb p = picture.At(2 * a, y), q = picture.At(2 * a + 1, y);
        halved.Set(a, y,
                   {uint8_t((p.r + q.r) / 2), uint8_t((p.g + q.g) / 2), uint8_t((p.b + q.b) / 2)});
      } else {
        halved.Set(a, y, picture.At(a, y));  // rows never converted are only cut
      }
    }
  picture = std::move(halved);
}

void ConvertPicture(TCharsetDocument& doc, TRgbImage picture, bool multicolor, bool dither) {
  doc.Multicolor = multicolor;
  doc.SetViewMode(csvm1x1);
  doc.GlobalBackgroundColor = 0;
  if (multicolor) {
    doc.GlobalColor1 = 11;
    doc.GlobalColor2 = 12;
    doc.FillColorRAM(15);
  } else {
    doc.FillColorRAM(1);
  }
  const auto candidates = Candidates(multicolor);

  // Must precede the width below, which counts pairs in multicolor: 10 columns become 5.
  if (multicolor) HalvePicture(picture);
  const int width = std::min(picture.Width, multicolor ? kDisplayWidth / 2 : kDisplayWidth);
  const int height = std::min(picture.Height, kDisplayHeight);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const TRgb pixel = picture.At(x, y);
      const int choice = ChooseCandidate(Brightness(pixel), multicolor);
      if (multicolor) {
        // The high bit goes left: choice 2 stores 1, then 0.
        doc.PixelPlane[PlaneIndex(2 * x, y)] = uint8_t((choice >> 1) & 1);
        doc.PixelPlane[PlaneIndex(2 * x + 1, y)] = uint8_t(choice & 1);
      } else {
        doc.PixelPlane[PlaneIndex(x, y)] = uint8_t(choice);
      }
      if (!dither) continue;
      const TRgb chosen = PaletteColor(candidates[choice]);
      // The error is taken from the adjusted pixel, so it accumulates. In hi-res, grey 200 becomes
      // white, error -55, and the right neighbour drops from 200 to 176.
      DiffuseError(picture, x, y, pixel.r - chosen.r, pixel.g - chosen.g, pixel.b - chosen.b);
    }
}

void DiffuseError(TRgbImage& picture, int x, int y, int errorR, int errorG, int errorB) {
  for (const TNeighbour& n : kDiffusion) {
    const int nx = x + n.dx, ny = y + n.dy;
    // The whole picture counts here, not only the part that is converted.
    if (nx < 0 || nx >= picture.Width || ny < 0 || ny >= picture.Height) continue;
    const TRgb v = picture.At(nx, ny);
    picture.Set(nx, ny,
                {Diffused(v.r, errorR, n.weight), Diffused(v.g, errorG, n.weight),
                 Diffused(v.b, errorB, n.weight)});
  }
}

bool ImportPicture(TCharsetDocument& doc, TRgbImage picture, bool multicolor, bool dither) {
  // A document in ECM takes the picture as ECM shows it, or else as a hi-res set of which ECM
  // then shows characters 0..63.
  if (doc.Settings().Ecm) {
    if (ImportEcmPicture(doc, picture)) return true;
    ConvertPicture(doc, std::move(picture), false, dither);
    return false;
  }
  if (ImportExactPicture(doc, picture, multicolor)) return true;
  // The picture is moved only now, since the exact attempt needs its pixels.
  ConvertPicture(doc, std::move(picture), multicolor, dither);
  return false;
}

TRgbImage RenderDisplay(const TCharsetDocument& doc) {
  // The last two arguments are inclusive corners, hence the - 1.
  return RenderDisplayRect(doc, 0, 0, kDisplayWidth - 1, kDisplayHeight - 1);
}
