// The single-instance windows: the floating windows, made together once the main window has
// painted (or when first asked for, or at start-up when one of them is to be shown), the modal
// dialogs made the first time they are used, and the plain values the dialogs show. None of them
// is needed before the main window is on screen, and building them all would hold up its first
// paint.
#include <QApplication>
#include <algorithm>
#include <initializer_list>
#include <tuple>

#include "clipboard/qt/GlyphorixClipboard.h"
#include "shell/Appearance.h"
#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "shell/MainFormPrefs.h"
#include "shell/dialogs/CopyTextForm.h"
#include "shell/dialogs/ExportForm.h"
#include "shell/dialogs/ImportForm.h"
#include "shell/dialogs/OptionsForm.h"
#include "shell/dialogs/TipDialog.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/EffectsForm.h"
#include "shell/palettes/PreviewForm.h"
#include "shell/palettes/ToolForm.h"

namespace {

// Each global option and the options dialog's control that shows it, in the order the controls
// are set.
template <class T>
struct TOptionControl {
  T TGlobalOptions::*Option;
  T (TOptionsForm::*Get)() const;
  void (TOptionsForm::*Set)(T);
};
using G = TGlobalOptions;
using F = TOptionsForm;
constexpr std::tuple kOptionControls{
    TOptionControl<int32_t>{&G::ClearColor, &F::ClearColor, &F::SetClearColor},
    TOptionControl<bool>{&G::QuickPaste, &F::QuickPaste, &F::SetQuickPaste},
    TOptionControl<int32_t>{&G::Wrap, &F::Wrap, &F::SetWrap},
    TOptionControl<bool>{&G::ImportBMPMulticolor, &F::ImportBMPMulticolor,
                         &F::SetImportBMPMulticolor},
    TOptionControl<bool>{&G::ImportBMPDither, &F::ImportBMPDither, &F::SetImportBMPDither},
    TOptionControl<bool>{&G::DitherOnPaste, &F::DitherOnPaste, &F::SetDitherOnPaste},
    TOptionControl<bool>{&G::SnapPasteToCells, &F::SnapPasteToCells, &F::SetSnapPasteToCells},
    TOptionControl<bool>{&G::EllipseFromCorner, &F::EllipseFromCorner, &F::SetEllipseFromCorner},
    TOptionControl<int32_t>{&G::Appearance, &F::Appearance, &F::SetAppearance},
    TOptionControl<bool>{&G::HoverHighlight, &F::HoverHighlight, &F::SetHoverHighlight},
    TOptionControl<int32_t>{&G::CellNumbers, &F::CellNumbers, &F::SetCellNumbers},
};

void CopyIntoForm(TOptionsForm& form, const TGlobalOptions& o) {
  std::apply([&](const auto&... c) { ((form.*c.Set)(o.*c.Option), ...); }, kOptionControls);
}

TGlobalOptions ReadForm(const TOptionsForm& form) {
  TGlobalOptions o;
  std::apply([&](const auto&... c) { ((o.*c.Option = (form.*c.Get)()), ...); }, kOptionControls);
  return o;
}

}  // namespace

void TMainForm::CreateForms(bool floatingWindowsLater) {
  FSystemClipboard = std::make_unique<TGlyphorixClipboard>();
  FCharsetClipboard.SetSystemClipboard(FSystemClipboard.get());
  if (!floatingWindowsLater) EnsureFloatingWindows();
}

// --- the floating windows: top-level tool windows kept above the frame ---

void TMainForm::EnsureFloatingWindows() {
  if (ToolForm) return;
  ToolForm = new TToolForm(this);
  ColorForm = new TColorForm(*this, this);
  EffectsForm = new TEffectsForm(*this, *ColorForm, this);
  PreviewForm = new TPreviewForm(this);
  connect(PreviewForm, &TPreviewForm::KeyTyped, this, [this](QChar key) { DispatchKey(key); });
  // A window manager shows a top-level window's own icon, not the application's.
  const QIcon icon = QApplication::windowIcon();
  for (QWidget* w :
       std::initializer_list<QWidget*>{ToolForm, ColorForm, EffectsForm, PreviewForm}) {
    w->setWindowFlag(Qt::Tool, true);
    w->setWindowIcon(icon);
    w->hide();
  }
  ToolForm->move(743, 495);
  ColorForm->move(736, 344);
  EffectsForm->move(762, 589);
  PreviewForm->move(736, 160);
  if (TMDIChild* child = ActiveChild()) PreviewForm->SetGrid(child->CharsetGrid());
  if (PendingFloatingWindows) {
    const TPendingFloatingWindows pending = std::move(*PendingFloatingWindows);
    PendingFloatingWindows.reset();
    ApplyFloatingWindowPreferences(*this, pending.Prefs, pending.Screens);
  }
}

void TMainForm::MakeFloatingWindowsAfterFirstPaint() {
  FFloatingWindowsAfterPaint = !ToolForm;
}

void TMainForm::ShowFloatingWindowsAgain() {
  if (!ToolForm) return;
  for (QWidget* w :
       std::initializer_list<QWidget*>{ToolForm, ColorForm, EffectsForm, PreviewForm}) {
    if (w->isHidden()) continue;
    const QPoint place = w->pos();
    w->hide();
    w->move(place);
    w->show();
  }
}

TEffectsForm& TMainForm::EnsureEffectsForm() {
  EnsureFloatingWindows();
  return *EffectsForm;
}

TPreviewForm& TMainForm::EnsurePreviewForm() {
  EnsureFloatingWindows();
  return *PreviewForm;
}

// --- the modal dialogs, children of the frame ---

TExportForm& TMainForm::EnsureExportForm() {
  if (!ExportForm) {
    ExportForm = new TExportForm(this);
    ExportForm->ChooseFileName = [this] {
      return Prompts().AskSaveFileName(ExportForm, ExportDialogRequest(FExportDialogTitle),
                                       FExportDialog);
    };
  }
  return *ExportForm;
}

TImportForm& TMainForm::EnsureImportForm() {
  if (!ImportForm) {
    ImportForm = new TImportForm(this);
    ImportForm->ChooseFileName = [this] {
      return Prompts().AskOpenFileName(ImportForm, ImportDialogRequest(), FImportDialog);
    };
  }
  return *ImportForm;
}

TOptionsForm& TMainForm::EnsureOptionsForm() {
  if (!OptionsForm) {
    OptionsForm = new TOptionsForm(this);
    CopyIntoForm(*OptionsForm, FGlobalOptions);
  }
  return *OptionsForm;
}

TCopyTextForm& TMainForm::EnsureCopyTextForm() {
  if (!CopyTextForm) {
    CopyTextForm = new TCopyTextForm(this);
    CopyTextForm->SetTextToClipboard(FTextToClipboard);
  }
  return *CopyTextForm;
}

TTipDialog& TMainForm::EnsureTipDialog() {
  if (!TipDialog) TipDialog = new TTipDialog(this);
  return *TipDialog;
}

void TMainForm::SetGlobalOptions(const TGlobalOptions& options) {
  FGlobalOptions = options;
  FGlobalOptions.ClearColor = TOptionsForm::ClearColorShown(options.ClearColor);
  FGlobalOptions.Wrap = std::clamp(options.Wrap, 0, 2);
  FGlobalOptions.Appearance = std::clamp(options.Appearance, 0, 2);
  ApplyAppearance(TAppearance(FGlobalOptions.Appearance));
  FGlobalOptions.CellNumbers = std::clamp(options.CellNumbers, 0, 2);
  for (TMDIChild* child : Children()) child->ApplyViewOptions();
}

void TMainForm::ShowOptions() {
  TOptionsForm& form = EnsureOptionsForm();
  CopyIntoForm(form, FGlobalOptions);
  if (Prompts().RunDialog(&form) == QDialog::Accepted) {
    SetGlobalOptions(ReadForm(form));
  } else {
    // Cancel puts back the values shown, the Dither on Paste flag its box wrote at once too.
    CopyIntoForm(form, FGlobalOptions);
  }
}

void TMainForm::ShowStartupTip() {
  if (FShowTipsAtStartup) ShowTipOfTheDay();
}

void TMainForm::ShowTipOfTheDay() {
  TTipDialog& tip = EnsureTipDialog();
  tip.ShowAtStartup = FShowTipsAtStartup;
  tip.Prepare();
  Prompts().RunDialog(&tip);
  // The box's state becomes the flag as the dialog closes, whichever way it is closed.
  FShowTipsAtStartup = tip.ShowAtStartup;
}

bool TMainForm::AnyModalDialogMade() const {
  return ExportForm || ScreenExportForm || ImportForm || OptionsForm || CopyTextForm ||
         TipDialog || AboutBox || ShortcutsForm;
}
