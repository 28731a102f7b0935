#pragma once
// A 24-bit picture without a toolkit: what rendering produces and bitmap import consumes.

#include <cstdint>
#include <vector>

#include "document/C64Palette.h"

struct TRgbImage {
  TRgbImage() = default;
  TRgbImage(int width, int height)
      : Width(width), Height(height), Pixels(size_t(width) * size_t(height) * 3, 0) {}

  TRgb At(int x, int y) const {
    const uint8_t* p = &Pixels[(size_t(y) * size_t(Width) + size_t(x)) * 3];
    return {p[0], p[1], p[2]};
  }
  void Set(int x, int y, TRgb c) {
    uint8_t* p = &Pixels[(size_t(y) * size_t(Width) + size_t(x)) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }

  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;  // r, g, b per pixel, row after row, no padding
};
