#include "shell/MainFormPrefs.h"

#include <QDir>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QSettings>
#include <vector>

#include "shell/MainForm.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/EffectsForm.h"
#include "shell/palettes/PreviewForm.h"
#include "shell/palettes/ToolForm.h"
#include "shell/prefs/ScreenPlacement.h"

namespace {

// A floating window's place is its frame's top-left corner, as move() and pos() take it.
TPalettePlacement ReadPlacement(const QWidget* window, const TPalettePlacement& fallback) {
  if (!window) return fallback;
  // isHidden, not isVisible: a window the user left open still counts as open while it is out
  // of sight along with the main window.
  return {window->x(), window->y(), !window->isHidden()};
}

// The size a window will have on the screen: its own once it has been given or shown one,
// otherwise the size its layout asks for.
QSize PlacedSize(const QWidget* window) {
  return window->testAttribute(Qt::WA_Resized) || window->isVisible() ? window->size()
                                                                      : window->sizeHint();
}

void ApplyPlacement(QWidget* window, const TPalettePlacement& place,
                    std::span<const QRect> screens) {
  if (!window) return;
  const QRect frame =
      BringOnScreen(QRect(QPoint(place.Left, place.Top), PlacedSize(window)), screens);
  window->move(frame.topLeft());
  window->setVisible(place.Visible);
}

TPreviewPlacement ReadPreview(const TPreviewForm* window, const TPreviewPlacement& fallback) {
  if (!window) return fallback;
  return {window->x(),      window->y(),         window->width(),
          window->height(), !window->isHidden(), window->Scale()};
}

// The size first: the place brought on screen is that of the window in its stored size.
void ApplyPreview(TPreviewForm* window, const TPreviewPlacement& place,
                  std::span<const QRect> screens) {
  if (!window) return;
  window->resize(place.Width, place.Height);
  window->SetScale(place.Scale);
  const QRect frame = BringOnScreen(QRect(QPoint(place.Left, place.Top), window->size()), screens);
  window->move(frame.topLeft());
  window->setVisible(place.Visible);
}

void ApplyCharsetOptions(TCharsetAttributes& defaults, const TCharsetOptions& o) {
  defaults.SetMulticolor(o.Multicolor);
  defaults.SetViewMode(o.ViewMode);
  defaults.SetLineBasedColor(o.LineBasedColor);
  defaults.SetOverrideColor(o.OverrideColor);
  defaults.SetColor(3, o.PaintColor);
  defaults.SetColor(0, o.BackgroundColor);
  defaults.SetColor(1, o.D022);
  defaults.SetColor(2, o.D023);
  // Kept as read: a document brings it into range when it applies it, and its setter passes the
  // corrected value back up.
  defaults.SetZoom(o.Zoom);
  defaults.SetGrid(o.Grid);
  defaults.SetC64ColorRule(o.C64ColorRule);
}

TCharsetOptions ReadCharsetOptions(const TCharsetAttributes& a) {
  return {a.Multicolor,      a.ViewMode, a.LineBasedColor, a.OverrideColor, a.PaintColor,
          a.BackgroundColor, a.D022,     a.D023,           a.Zoom,          a.Grid,
          a.C64ColorRule};
}

std::vector<QRect> CurrentScreens() {
  std::vector<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->geometry());
  return screens;
}

}  // namespace

TPreferences ReadPreferences(const TMainForm& main) {
  TPreferences prefs;
  const QRect bounds = main.geometry();
  prefs.Main = {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
  if (main.PendingFloatingWindows) {
    // Not made yet: what they will take is what they hold.
    const TPreferences& pending = main.PendingFloatingWindows->Prefs;
    prefs.Color = pending.Color;
    prefs.Tool = pending.Tool;
    prefs.Effects = pending.Effects;
    prefs.Preview = pending.Preview;
    prefs.ToolOptions = pending.ToolOptions;
    prefs.EffectsOptions = pending.EffectsOptions;
  }
  prefs.Color = ReadPlacement(main.ColorForm, prefs.Color);
  prefs.Tool = ReadPlacement(main.ToolForm, prefs.Tool);
  prefs.Effects = ReadPlacement(main.EffectsForm, prefs.Effects);
  prefs.Preview = ReadPreview(main.PreviewForm, prefs.Preview);
  prefs.CharsetOptions = ReadCharsetOptions(main.FDefaultAttributes);
  if (main.ToolForm) prefs.ToolOptions = main.ToolForm->Options();
  prefs.FilterIndex = {main.FOpenDialog.FilterIndex, main.FSaveDialog.FilterIndex,
                       main.FImportDialog.FilterIndex, main.FExportDialog.FilterIndex};
  if (main.EffectsForm) prefs.EffectsOptions = main.EffectsForm->Options();
  prefs.Options = main.FGlobalOptions;
  prefs.ShowTipsAtStartup = main.FShowTipsAtStartup;
  prefs.Directory = QDir::currentPath();
  prefs.TextToClipboard = main.FTextToClipboard;
  return prefs;
}

void ApplyPreferences(TMainForm& main, const TPreferences& prefs, std::span<const QRect> screens) {
  const TMainFormBounds& b = prefs.Main;
  main.setGeometry(BringOnScreen(QRect(b.Left, b.Top, b.Width, b.Height), screens));
  // A floating window left open is shown now, before the main window: all three are made for
  // it. Hidden ones not made yet take their values when they are made.
  if (prefs.Color.Visible || prefs.Tool.Visible || prefs.Effects.Visible || prefs.Preview.Visible) {
    main.EnsureFloatingWindows();
  }
  if (main.ToolForm) {
    ApplyFloatingWindowPreferences(main, prefs, screens);
  } else {
    main.PendingFloatingWindows = TMainForm::TPendingFloatingWindows{
        prefs, std::vector<QRect>(screens.begin(), screens.end())};
  }
  ApplyCharsetOptions(main.FDefaultAttributes, prefs.CharsetOptions);
  main.FOpenDialog.FilterIndex = prefs.FilterIndex.Open;
  main.FSaveDialog.FilterIndex = prefs.FilterIndex.Save;
  main.FImportDialog.FilterIndex = prefs.FilterIndex.Import;
  main.FExportDialog.FilterIndex = prefs.FilterIndex.Export;
  main.SetGlobalOptions(prefs.Options);
  main.FShowTipsAtStartup = prefs.ShowTipsAtStartup;
  // A folder that has gone away since the last run leaves the one the program started in.
  MakeWorkingFolder(prefs.Directory);
  main.FTextToClipboard = prefs.TextToClipboard;
}

void ApplyFloatingWindowPreferences(TMainForm& main, const TPreferences& prefs,
                                    std::span<const QRect> screens) {
  ApplyPlacement(main.ColorForm, prefs.Color, screens);
  ApplyPlacement(main.ToolForm, prefs.Tool, screens);
  ApplyPlacement(main.EffectsForm, prefs.Effects, screens);
  ApplyPreview(main.PreviewForm, prefs.Preview, screens);
  if (main.ColorForm) main.ColorForm->SetHighlight(prefs.CharsetOptions.PaintColor);
  if (main.ToolForm) main.ToolForm->SetOptions(prefs.ToolOptions);
  if (main.EffectsForm) main.EffectsForm->SetOptions(prefs.EffectsOptions);
}

void ApplyPreferences(TMainForm& main, const TPreferences& prefs) {
  const std::vector<QRect> screens = CurrentScreens();
  ApplyPreferences(main, prefs, screens);
}

void LoadMainFormPreferences(TMainForm& main, QSettings& store) {
  TPreferences prefs = ReadPreferences(main);
  LoadPreferences(store, prefs);
  ApplyPreferences(main, prefs);
}

void SaveMainFormPreferences(const TMainForm& main, QSettings& store) {
  SavePreferences(store, ReadPreferences(main));
  store.sync();
}

TExitPreferences::TExitPreferences(const TMainForm& main) : FMain(main) {
  FConnection =
      QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed, [this] { Capture(); });
}

TExitPreferences::~TExitPreferences() {
  QObject::disconnect(FConnection);
}

TPreferences TExitPreferences::Values() const {
  return FAtClose ? *FAtClose : ReadPreferences(FMain);
}

void TExitPreferences::Capture() {
  FAtClose = ReadPreferences(FMain);
}
