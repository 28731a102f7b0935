#pragma once
// What the floating windows (tools, colors, effects) need from the window that owns them.
//
// The palettes hold no document data and keep no reference to a document window: every time they
// need a colour, a flag or an effect, they ask the host, which answers for the active document
// window or, when none is active, for the defaults of new documents. The main window implements
// this interface; tests implement it with a fake that records the calls.
//
// Colour slots here are the document's numbering: 0 $D021, 1 $D022, 2 $D023, 3 paint colour
// (written into colour RAM by painting), kD024Slot (4) $D024. The colors window numbers its
// swatches differently and translates before it calls the host.

#include <QChar>
#include <cstdint>

#include "editing/ActionBuffer.h"
#include "editing/Effects.h"

// The effect operation one effects-window command asks for.
enum TEffectKind {
  ekShift,           // ShiftArea(Dx, Dy, Wrap)
  ekFlipHorizontal,  // FlipAreaHorizontal()
  ekFlipVertical,    // FlipAreaVertical()
  ekRotate,          // RotateArea(Degrees)
  ekScale,           // ScaleArea(UpperLeftOrigin, ScaleX, ScaleY, Factor)
  ekJustify,         // JustifyArea(Horizontal, Where)
  ekInvert,          // InvertArea()
  ekClear,           // ClearArea()
  ekFill,            // FillArea(ColorSlot)
  ekInsertBlock,     // InsertBlock(Mode)
  ekDeleteBlock,     // DeleteBlock(Mode)
};

// One effects-window command, as data. Only the parameters of Kind mean anything; the others keep
// their defaults. The window has already decided that the command does something (a free rotation
// by 0 or +-360 degrees, or a scale of n : n, never reaches the host).
struct TEffectRequest {
  const char* Command = "";  // the window's command, e.g. "actionShiftUp" (for tracing and tests)
  TUndoAction ActionId{};    // the undo step to record before the effect runs (uaShift, ...)
  TEffectKind Kind = ekInvert;

  int Dx = 0;                   // ekShift: -1, 0 or +1
  int Dy = 0;                   // ekShift: -1, 0 or +1
  bool Wrap = false;            // ekShift: pixels pushed out come back in on the other side
  int Degrees = 0;              // ekRotate: positive turns clockwise on screen
  bool UpperLeftOrigin = true;  // ekScale: false scales about the centre
  bool ScaleX = true;           // ekScale
  bool ScaleY = true;           // ekScale
  double Factor = 1.0;          // ekScale: numerator / denominator
  bool Horizontal = true;       // ekJustify: false justifies vertically
  int Where = 0;                // ekJustify: -1 left/top, 0 centre, +1 right/bottom
  int ColorSlot = 0;            // ekFill: document colour slot 0..3
  TInsertMode Mode = imInSet;   // ekInsertBlock, ekDeleteBlock
};

class TPaletteHost {
 public:
  virtual ~TPaletteHost() = default;

  // True when a document window is active. The effects window enables its commands by it.
  virtual bool HasActiveChild() const = 0;

  // Multicolor of the active document, else of the defaults.
  virtual bool ActiveMulticolor() const = 0;
  // The C64 color RAM rule of the active document, else of the defaults (it shows only together
  // with multicolor).
  virtual bool ActiveC64ColorRule() const = 0;
  // Extended color mode of the active document, else of the defaults.
  virtual bool ActiveEcm() const = 0;

  // Palette index 0..15 of a colour slot 0..3 of the active document, else of the defaults.
  virtual uint8_t GetSlotColor(int colorSlot) const = 0;

  // Sets the slot in the defaults and, when a document is active, in the document (which
  // repaints). Setting slot 3 changes the paint colour only, no colour RAM cell.
  virtual void SetSlotColor(int colorSlot, uint8_t paletteIndex) = 0;

  // Makes the active document's next undo step a new one even when it is of the same kind as the
  // last; does nothing without an active document. Called on every slot or colour choice.
  virtual void ResetUndoMerge() = 0;

  // The single-key shortcuts (tools, colour slots). The colors window passes every typed
  // character here unchanged. True when the key was a shortcut.
  virtual bool DispatchKey(QChar key) = 0;

  // Runs one effect on the working area of the active document: does nothing without one;
  // otherwise cancels a pending operation (paste placement, unfinished polygon), records the undo
  // step request.ActionId, calls the effect and repaints.
  virtual void RunEffect(const TEffectRequest& request) = 0;

  // The character (0..255) the active document's focus is on, whose material the colors window
  // shows; -1 without an active document or focus.
  virtual int FocusedCharacter() const { return -1; }
  // Material 0..15 of a character of the active document.
  virtual uint8_t GetMaterial(int /*character*/) const { return 0; }
  // Gives a character of the active document another material, as an undo step.
  virtual void SetMaterial(int /*character*/, uint8_t /*material*/) {}
};
