/*
 * Each setter stores its value in the inherited settings and then calls the same setter on the
 * parent, so a change climbs link by link to the object that has none. The calls are virtual, so
 * an override anywhere along the chain takes part. The links must not form a loop, and a parent
 * has to outlive its children.
 */
#include "document/CharsetAttributes.h"

TCharsetAttributes::TCharsetAttributes(TCharsetAttributes* source) {
  if (!source) return;
  // Assigns the settings part alone, so the source's own Parent is not copied.
  TCharsetSettings::operator=(*source);
  Parent = source;
}

void TCharsetAttributes::SetColor(int slot, uint8_t value) {
  slot = SetSlotColor(slot, value);
  if (Parent) Parent->SetColor(slot, value);
}

uint8_t TCharsetAttributes::Color(int slot) const { return SlotColor(slot); }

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

void TCharsetAttributes::SetEcm(bool value) {
  Ecm = value;
  if (Parent) Parent->SetEcm(value);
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
