#pragma once
// The floating "Effects" window: the effects on the working area of the active document, on five
// pages (General, Shift, Rotate, Scale, Justify). It holds no document data: each command turns
// into one TEffectRequest for the host, which records the undo step and runs the effect on the
// active document window. Without an active document every command is disabled and does nothing.
//
// The window's values (page, angle, scale numbers, origin, axis, insert mode) live in its
// controls, are shared by all documents, and are read and restored by the preferences store
// through the accessors below.

#include <QWidget>

#include "shell/palettes/EffectsOptions.h"
#include "shell/palettes/PaletteHost.h"

class QAction;
class QButtonGroup;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TColorForm;

inline constexpr int kEffectsPageCount = 5;  // General, Shift, Rotate, Scale, Justify

class TEffectsForm : public QWidget {
  Q_OBJECT

 public:
  // `colors` gives the colour slot that Fill paints with. Host and colors window must outlive
  // this window.
  TEffectsForm(TPaletteHost& host, const TColorForm& colors, QWidget* parent = nullptr);

  // Enables every command exactly when the host has an active document. Runs whenever the event
  // loop is about to wait, so the buttons follow the active document without being told.
  void ActionListUpdate();

  // The page shown, 0..4; the setter clamps.
  // Every value at once, as the preferences keep them.
  TEffectsOptions Options() const;
  void SetOptions(const TEffectsOptions& options);
  int ActivePage() const;
  void SetActivePage(int page);
  // spinFreeRotate, -360..360; spinScaleNum and spinScaleDenom, 1..100. Setters clamp.
  int FreeRotate() const;
  void SetFreeRotate(int degrees);
  int ScaleNum() const;
  void SetScaleNum(int value);
  int ScaleDenom() const;
  void SetScaleDenom(int value);
  // rgrpInsert: 0 "In Set", 1 "Row", 2 "In Row" (initial), 3 "Column", 4 "In Col" (TInsertMode).
  // The writer takes a plain number, as the preferences store it, and clamps it to the list.
  TInsertMode InsertMode() const;
  void SetInsertMode(int mode);
  // rgrpOrigin: 0 "Upper Left", 1 "Center".
  int ScaleOrigin() const;
  void SetScaleOrigin(int origin);
  // rgrpAxis: 0 "X and Y", 1 "X only", 2 "Y only".
  int ScaleAxis() const;
  void SetScaleAxis(int axis);

 protected:
  // Enter runs the default button of the page shown (Free Rotate, Scale).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Commands are rows of a table in the .cpp, addressed by their row.
  void Execute(int command);
  QPushButton* AddButton(const char* actionName);
  QWidget* RadioGroup(const char* name, const char* caption, const QStringList& items, int columns,
                      QButtonGroup*& group);

  QWidget* BuildGeneralPage();
  QWidget* BuildShiftPage();
  QWidget* BuildRotatePage();
  QWidget* BuildScalePage();
  QWidget* BuildJustifyPage();

  TPaletteHost& FHost;
  const TColorForm& FColors;
  QList<QAction*> FActions;

  QTabWidget* PageControl = nullptr;
  QButtonGroup* rgrpInsert = nullptr;
  QButtonGroup* rgrpOrigin = nullptr;
  QButtonGroup* rgrpAxis = nullptr;
  QSpinBox* spinFreeRotate = nullptr;
  QSpinBox* spinScaleNum = nullptr;
  QSpinBox* spinScaleDenom = nullptr;
  QPushButton* btnFreeRotate = nullptr;
  QPushButton* btnScale = nullptr;
};
