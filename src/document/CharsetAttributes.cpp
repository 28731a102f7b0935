#include "document/CharsetAttributes.h"

TCharsetAttributes::TCharsetAttributes(TCharsetAttributes* source) {
  if (!source) return;
  Multicolor = source->Multicolor;
  ViewMode = source->ViewMode;
  LineBasedColor = source->LineBasedColor;
  C64ColorRule = source->C64ColorRule;
  OverrideColor = source->OverrideColor;
  PaintColor = source->PaintColor;
  BackgroundColor = source->BackgroundColor;
  D022 = source->D022;
  D023 = source->D023;
  Zoom = source->Zoom;
  Grid = source->Grid;
  Parent = source;
}

void TCharsetAttributes::SetColor(int slot, uint8_t value) {
  switch (slot) {
    case 0: BackgroundColor = value; break;
    case 1: D022 = value; break;
    case 2: D023 = value; break;
    default: PaintColor = value; slot = 3; break;
  }
  if (Parent) Parent->SetColor(slot, value);
}

uint8_t TCharsetAttributes::Color(int slot) const {
  switch (slot) {
    case 0: return BackgroundColor;
    case 1: return D022;
    case 2: return D023;
    default: return PaintColor;
  }
}

void TCharsetAttributes::SetGrid(bool value) {
  Grid = value;
  if (Parent) Parent->SetGrid(value);
}

void TCharsetAttributes::SetLineBasedColor(bool value) {
  LineBasedColor = value;
  if (Parent) Parent->SetLineBasedColor(value);
}

void TCharsetAttributes::SetC64ColorRule(bool value) {
  C64ColorRule = value;
  if (Parent) Parent->SetC64ColorRule(value);
}

void TCharsetAttributes::SetMulticolor(bool value) {
  Multicolor = value;
  if (Parent) Parent->SetMulticolor(value);
}

void TCharsetAttributes::SetOverrideColor(bool value) {
  OverrideColor = value;
  if (Parent) Parent->SetOverrideColor(value);
}

void TCharsetAttributes::SetViewMode(TCharsetViewMode value) {
  ViewMode = value;
  if (Parent) Parent->SetViewMode(value);
}

void TCharsetAttributes::SetZoom(int32_t value) {
  Zoom = value;
  if (Parent) Parent->SetZoom(value);
}
