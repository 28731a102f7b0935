#include "shell/MainFormPrefs.h"

#include <QDir>
#include <QGuiApplication>
#include <QMargins>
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

// Until a window has been shown, what a window manager puts around it is not known: this much is
// allowed for a title bar and borders when a window is fitted into the screen.
constexpr QMargins kFrameAllowance(4, 28, 4, 8);

QRect WithFrame(const QRect& client) {
  return client.marginsAdded(kFrameAllowance);
}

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

// The frame of a window placed at `place` (a frame corner) with a client area of `size`.
QRect FrameAt(QPoint place, QSize size) {
  return QRect(place, size.grownBy(kFrameAllowance));
}

void ApplyPlacement(QWidget* window, const TPalettePlacement& place,
                    std::span<const QRect> screens) {
  if (!window) return;
  const QRect frame =
      FitIntoArea(FrameAt(QPoint(place.Left, place.Top), PlacedSize(window)), screens, false);
  window->move(frame.topLeft());
  window->setVisible(place.Visible);
}

TPreviewPlacement ReadPreview(const TPreviewForm* window, const TPreviewPlacement& fallback) {
  if (!window) return fallback;
  return {window->x(),      window->y(),         window->width(),
          window->height(), !window->isHidden(), window->Scale()};
}

// The size first: the place fitted on screen is that of the window in its stored size, which is
// cut only where the screen is smaller.
void ApplyPreview(TPreviewForm* window, const TPreviewPlacement& place,
                  std::span<const QRect> screens) {
  if (!window) return;
  const QRect frame = FitIntoArea(
      FrameAt(QPoint(place.Left, place.Top), QSize(place.Width, place.Height)), screens, true);
  window->resize(frame.size().shrunkBy(kFrameAllowance));
  window->SetScale(place.Scale);
  window->move(frame.topLeft());
  window->setVisible(place.Visible);
}

// The defaults for new documents are the main window's TCharsetAttributes, whose values are the
// very type the preferences keep. It has no parent, so setting its values is all its setters
// would do. The zoom is kept as read: a document brings it into range when it applies it, and its
// setter passes the corrected value back up.
void ApplyCharsetOptions(TCharsetAttributes& defaults, const TCharsetOptions& o) {
  static_cast<TCharsetSettings&>(defaults) = o;
}

TCharsetOptions ReadCharsetOptions(const TCharsetAttributes& a) { return a; }

// What the windows may cover: each screen without its panels.
std::vector<QRect> CurrentScreens() {
  std::vector<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    screens.push_back(screen->availableGeometry());
  }
  return screens;
}

}  // namespace

TPreferences ReadPreferences(const TMainForm& main) {
  TPreferences prefs;
  // Maximized, the bounds kept are those it comes back to.
  const bool maximized = main.isMaximized();
  const QRect bounds = maximized ? main.normalGeometry() : main.geometry();
  prefs.Main = {bounds.x(), bounds.y(), bounds.width(), bounds.height(), maximized};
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
  main.setGeometry(FitIntoArea(WithFrame(QRect(b.Left, b.Top, b.Width, b.Height)), screens, true)
                       .marginsRemoved(kFrameAllowance));
  main.setWindowState(b.Maximized ? main.windowState() | Qt::WindowMaximized
                                  : main.windowState() & ~Qt::WindowMaximized);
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
  TPreferences placed = prefs;
  if (main.ToolForm && main.FloatingWindowsUnplaced != TMainForm::TUnplaced{}) {
    // Places nobody chose: in columns beside the main window, each clear of the others.
    const QRect client = main.geometry();
    const QRect area = AreaFor(WithFrame(client), screens);
    const QSize frames[] = {
        PlacedSize(main.ToolForm).grownBy(kFrameAllowance),
        PlacedSize(main.ColorForm).grownBy(kFrameAllowance),
        PlacedSize(main.EffectsForm).grownBy(kFrameAllowance),
        QSize(prefs.Preview.Width, prefs.Preview.Height).grownBy(kFrameAllowance)};
    const std::vector<QPoint> beside = area.isEmpty()
                                           ? std::vector<QPoint>{}
                                           : PlaceBeside(WithFrame(client), client, frames, area);
    int32_t* corners[][2] = {{&placed.Tool.Left, &placed.Tool.Top},
                             {&placed.Color.Left, &placed.Color.Top},
                             {&placed.Effects.Left, &placed.Effects.Top},
                             {&placed.Preview.Left, &placed.Preview.Top}};
    for (size_t i = 0; i < beside.size(); ++i) {
      if (!main.FloatingWindowsUnplaced[i]) continue;
      *corners[i][0] = beside[i].x();
      *corners[i][1] = beside[i].y();
    }
    main.FloatingWindowsUnplaced = {};
  }
  ApplyPlacement(main.ColorForm, placed.Color, screens);
  ApplyPlacement(main.ToolForm, placed.Tool, screens);
  ApplyPlacement(main.EffectsForm, placed.Effects, screens);
  ApplyPreview(main.PreviewForm, placed.Preview, screens);
  if (!main.isVisible() && (placed.Color.Visible || placed.Tool.Visible || placed.Effects.Visible ||
                            placed.Preview.Visible)) {
    main.FFloatingWindowsShownFirst = true;
  }
  if (main.ColorForm) main.ColorForm->SetHighlight(prefs.CharsetOptions.PaintColor);
  if (main.ToolForm) main.ToolForm->SetOptions(prefs.ToolOptions);
  if (main.EffectsForm) main.EffectsForm->SetOptions(prefs.EffectsOptions);
}

void ApplyPreferences(TMainForm& main, const TPreferences& prefs) {
  const std::vector<QRect> screens = CurrentScreens();
  ApplyPreferences(main, prefs, screens);
}

void LoadMainFormPreferences(TMainForm& main, QSettings& store, std::span<const QRect> screens) {
  TPreferences prefs = ReadPreferences(main);
  LoadPreferences(store, prefs);
  main.FloatingWindowsUnplaced = {!StoresPlaceOf(store, "Tool"), !StoresPlaceOf(store, "Color"),
                                  !StoresPlaceOf(store, "Effects"),
                                  !StoresPlaceOf(store, "Preview")};
  ApplyPreferences(main, prefs, screens);
}

void LoadMainFormPreferences(TMainForm& main, QSettings& store) {
  const std::vector<QRect> screens = CurrentScreens();
  LoadMainFormPreferences(main, store, screens);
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
