#pragma once
// The floating "Colors" window: which colour source the drawing tools paint with, and a 4 x 4
// palette to give that source another C64 colour. It holds no document data: the swatches show
// what the host answers for the active document (or the defaults), and a palette click goes back
// through the host's SetSlotColor.
//
// The window numbers its swatches 0 Color RAM, 1 $D021, 2 $D022, 3 $D023 ("window slots"), and 4
// $D024, shown in extended color mode only (the window grows by its row then); the document
// numbers its colour slots 0 $D021, 1 $D022, 2 $D023, 3 paint colour, kD024Slot $D024.
// kWindowToColorSlot translates. The drawing tools and the effects window ask CurrentColorSlot()
// for the document's number.

#include <QWidget>
#include <array>
#include <cstdint>

#include "document/CharsetSettings.h"
#include "shell/palettes/PaletteHost.h"

class QGroupBox;
class QLabel;
class QSpinBox;
class QTimer;

inline constexpr std::array<int, 5> kWindowToColorSlot = {3, 0, 1, 2, kD024Slot};

class TColorForm : public QWidget {
  Q_OBJECT

 public:
  explicit TColorForm(TPaletteHost& host, QWidget* parent = nullptr);

  // The document colour slot of the selected swatch.
  int CurrentColorSlot() const { return kWindowToColorSlot[FSelectedSlot]; }
  // The selected window slot 0..3 (initially 0, Color RAM).
  int SelectedSlot() const { return FSelectedSlot; }

  // Selects window slot s: slots 2 and 3 ($D022, $D023) only while the active document is in
  // multicolor or ECM, slot 4 ($D024) only in ECM; a refused or out-of-range request keeps the
  // selected slot. Unless s already is the selected slot, the highlight then becomes the colour
  // of the selected slot and the host's ResetUndoMerge runs, refused or not.
  void SelectSlot(int s);

  // The palette index marked in the selector (initially 0). The preferences store sets it to the
  // stored paint colour.
  uint8_t Highlight() const { return FHighlight; }
  void SetHighlight(uint8_t index);

  // Shows or hides the $D022/$D023 swatches by the active document's multicolor flag, and the
  // kind the Color RAM value gives a cell ("hi-res" for 0..7, "multicolor" for 8..15) while the
  // C64 color RAM rule shows too; repaints the swatches and the selector. Document windows call it (or just update()) when they
  // become active or change their multicolor setting.
  void RefreshSwatches();

  // The material row under the colors: the focused character of the active document and its
  // material (0..15), which the spin box `spnMaterial` changes through the host. Without a
  // focused character the row is disabled. RefreshSwatches calls it.
  void RefreshMaterial();
  QSpinBox* MaterialBox() const { return FMaterialBox; }

  // The blink of the selected swatch's border: BlinkTimer calls it every 350 ms.
  void BlinkTimerTimer();
  bool BlinkPhase() const { return FBlinkPhase; }

  // What a click at `pos` in the 96 x 96 selector does: pick the colour under it for the
  // selected slot. Exposed for the mouse handler and for tests.
  void ColorSelectorMouseDown(QPoint pos);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowMulticolorSwatches();
  void PaintSwatch(QPainter& p, QWidget* swatch, int windowSlot) const;
  void PaintSelector(QPainter& p, QWidget* selector) const;

  TPaletteHost& FHost;
  int FSelectedSlot = 0;
  uint8_t FHighlight = 0;
  bool FBlinkPhase = false;

  std::array<QWidget*, 5> FSwatches{};  // pnlColorRam, pnlD021, pnlD022, pnlD023, pnlD024
  std::array<QLabel*, 5> FLabels{};
  QGroupBox* FGroup = nullptr;
  int FClientWidth = 0;
  QLabel* FKindLabel = nullptr;  // over the Color RAM swatch, under the C64 color RAM rule
  QWidget* ColorSelector = nullptr;
  QTimer* BlinkTimer = nullptr;
  QLabel* FMaterialLabel = nullptr;
  QSpinBox* FMaterialBox = nullptr;
  QLabel* FMaterialOf = nullptr;  // which character the material is of
};
