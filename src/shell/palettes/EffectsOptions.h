#pragma once
// The effects window's values as plain data: what the preferences store keeps between runs and
// what TEffectsForm::Options() / SetOptions() read and set at once.

#include <cstdint>

// The effects window: page 0..4 (General, Shift, Rotate, Scale, Justify) and its controls.
struct TEffectsOptions {
  int32_t ActivePage = 0;
  int32_t FreeRotate = 0;
  int32_t InsertMode = 2;  // In Set, Row, In Row, Column, In Col
  int32_t ScaleOrigin = 0;
  int32_t ScaleAxis = 0;
  int32_t ScaleNum = 1;
  int32_t ScaleDenom = 1;
  bool operator==(const TEffectsOptions&) const = default;
};
