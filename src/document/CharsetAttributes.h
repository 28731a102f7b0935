#pragma once
// Display and paint settings of a document window, linked to the main window's defaults: every
// change made here is passed up to the parent, so the next new document starts with the settings
// last chosen anywhere. Values only ever flow upwards.

#include <cstdint>

#include "document/CharsetSettings.h"

// The values themselves are the embedded TCharsetSettings, under their own names.
class TCharsetAttributes : public TCharsetSettings {
 public:
  TCharsetAttributes() = default;
  // Copies every value from source and makes it the parent; a null source gives the defaults.
  explicit TCharsetAttributes(TCharsetAttributes* source);
  virtual ~TCharsetAttributes() = default;

  // Slot 0 background, 1 $D022, 2 $D023, kD024Slot $D024, any other number the paint color.
  virtual void SetColor(int slot, uint8_t value);
  virtual void SetGrid(bool value);
  virtual void SetLineBasedColor(bool value);
  virtual void SetC64ColorRule(bool value);
  virtual void SetMulticolor(bool value);
  virtual void SetEcm(bool value);
  virtual void SetOverrideColor(bool value);
  virtual void SetViewMode(TCharsetViewMode value);
  virtual void SetZoom(int32_t value);

  uint8_t Color(int slot) const;

  TCharsetAttributes* Parent = nullptr;  // not owned
};
