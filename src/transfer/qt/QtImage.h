#pragma once
// Conversions between the toolkit-free TRgbImage and QImage.

#include <QImage>

#include "transfer/RgbImage.h"

// A 24-bit QImage (Format_RGB888) of the same pixels.
QImage ToQImage(const TRgbImage& image);
// Any QImage, read pixel by pixel as opaque RGB.
TRgbImage FromQImage(const QImage& image);
