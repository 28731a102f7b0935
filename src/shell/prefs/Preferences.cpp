#include "shell/prefs/Preferences.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>

#include "shell/prefs/PreferenceIni.h"
#include "shell/tools/ToolIds.h"

namespace {

// Window coordinates beyond these are not from any real desktop; such a value is treated as
// damaged and the window keeps its place. Whether a kept place is on a screen is settled later
// (BringOnScreen), once the screens are known.
constexpr int32_t kMaxCoordinate = 32767;
constexpr int32_t kMaxWindowSize = 32767;
// Longer than any folder path or copy text the program writes itself.
constexpr qsizetype kMaxTextLength = 65536;
// The longest integer text worth parsing: a sign, "0x" and 32 bits of digits, after some blanks.
constexpr qsizetype kMaxIntegerText = 64;

constexpr int kFilterCount = 2;  // every stored file dialog offers its own files and "All Files"
constexpr int kLastTool = kToolCount - 1;  // the stored tool is a tool id
constexpr int kLastBrushStyle = 5;
constexpr int kLastColor = 15;

int HexDigit(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

// One section of the store, open for reading. A missing section reads like missing values.
class TSectionReader {
 public:
  TSectionReader(QSettings& store, const QString& section) : Store(store) {
    Store.beginGroup(section);
  }
  ~TSectionReader() { Store.endGroup(); }
  TSectionReader(const TSectionReader&) = delete;
  TSectionReader& operator=(const TSectionReader&) = delete;

  std::optional<int32_t> Raw(const char* name) const {
    const QVariant v = Store.value(QLatin1String(name));
    if (!v.isValid()) return std::nullopt;
    return ParsePreferenceInteger(v.toString());
  }

  int32_t Integer(const char* name, int32_t fallback) const { return Raw(name).value_or(fallback); }

  // For values the receiving control keeps within a range anyway.
  int32_t Clamped(const char* name, int32_t fallback, int32_t low, int32_t high) const {
    return std::clamp(Integer(name, fallback), low, high);
  }

  // For values no control would bring into range: one outside it keeps the current value.
  int32_t InRange(const char* name, int32_t fallback, int32_t low, int32_t high) const {
    const std::optional<int32_t> v = Raw(name);
    return v && *v >= low && *v <= high ? *v : fallback;
  }

  bool Boolean(const char* name, bool fallback) const { return Integer(name, fallback ? 1 : 0); }

  QString Text(const char* name, const QString& fallback) const {
    const QVariant v = Store.value(QLatin1String(name));
    if (!v.isValid()) return fallback;
    QString text = v.toString();
    return text.size() <= kMaxTextLength ? text : fallback;
  }

 private:
  QSettings& Store;
};

class TSectionWriter {
 public:
  TSectionWriter(QSettings& store, const QString& section) : Store(store) {
    Store.beginGroup(section);
  }
  ~TSectionWriter() { Store.endGroup(); }
  TSectionWriter(const TSectionWriter&) = delete;
  TSectionWriter& operator=(const TSectionWriter&) = delete;

  void Integer(const char* name, int32_t value) {
    Store.setValue(QLatin1String(name), QString::number(value));
  }
  void Boolean(const char* name, bool value) {
    Store.setValue(QLatin1String(name), QStringLiteral("%1").arg(value ? 1 : 0));
  }
  void Text(const char* name, const QString& value) { Store.setValue(QLatin1String(name), value); }

 private:
  QSettings& Store;
};

// Section names keep the backslash-separated form of the registry ("Forms\Main") as QSettings
// groups ("Forms/Main"), which QSettings maps back to the same subkeys on Windows.
QString FormSection(const char* name) {
  return QStringLiteral("Forms/") + QLatin1String(name);
}
QString DialogSection(const char* name) {
  return QStringLiteral("Dialogs/") + QLatin1String(name);
}

int32_t Coordinate(const TSectionReader& s, const char* name, int32_t fallback) {
  return s.InRange(name, fallback, -kMaxCoordinate, kMaxCoordinate);
}

void LoadMainForm(QSettings& store, TMainFormBounds& main) {
  const TSectionReader s(store, FormSection("Main"));
  main.Left = Coordinate(s, "Left", main.Left);
  main.Top = Coordinate(s, "Top", main.Top);
  main.Width = s.InRange("Width", main.Width, 1, kMaxWindowSize);
  main.Height = s.InRange("Height", main.Height, 1, kMaxWindowSize);
  main.Maximized = s.Boolean("Maximized", main.Maximized);
}

void LoadPalette(QSettings& store, const char* name, TPalettePlacement& form) {
  const TSectionReader s(store, FormSection(name));
  form.Left = Coordinate(s, "Left", form.Left);
  form.Top = Coordinate(s, "Top", form.Top);
  form.Visible = s.Boolean("Visible", form.Visible);
}

void LoadPreview(QSettings& store, TPreviewPlacement& form) {
  const TSectionReader s(store, FormSection("Preview"));
  form.Left = Coordinate(s, "Left", form.Left);
  form.Top = Coordinate(s, "Top", form.Top);
  form.Width = s.InRange("Width", form.Width, 1, kMaxWindowSize);
  form.Height = s.InRange("Height", form.Height, 1, kMaxWindowSize);
  form.Visible = s.Boolean("Visible", form.Visible);
  form.Scale = s.Clamped("Scale", form.Scale, 1, 3);
}

uint8_t ColorValue(const TSectionReader& s, const char* name, uint8_t fallback) {
  return static_cast<uint8_t>(s.InRange(name, fallback, 0, kLastColor));
}

void LoadCharsetOptions(QSettings& store, TCharsetOptions& o) {
  const TSectionReader s(store, QStringLiteral("CharsetOptions"));
  o.Multicolor = s.Boolean("Multicolor", o.Multicolor);
  o.ViewMode = static_cast<TCharsetViewMode>(s.Clamped("ViewMode", o.ViewMode, 0, 3));
  o.LineBasedColor = s.Boolean("LineBasedColor", o.LineBasedColor);
  o.OverrideColor = s.Boolean("OverrideColor", o.OverrideColor);
  o.PaintColor = ColorValue(s, "PaintColor", o.PaintColor);
  o.BackgroundColor = ColorValue(s, "BackgroundColor", o.BackgroundColor);
  o.D022 = ColorValue(s, "D022", o.D022);
  o.D023 = ColorValue(s, "D023", o.D023);
  o.Zoom = s.Integer("Zoom", o.Zoom);
  o.Grid = s.Boolean("Grid", o.Grid);
  o.C64ColorRule = s.Boolean("C64ColorRule", o.C64ColorRule);
}

void LoadToolOptions(QSettings& store, TToolOptions& t) {
  const TSectionReader s(store, QStringLiteral("ToolOptions"));
  t.Selected = s.InRange("Selected", t.Selected, 0, kLastTool);
  t.FreeDrawSize = s.Clamped("FreeDrawSize", t.FreeDrawSize, 1, 8);
  t.FreeDrawStyle = s.InRange("FreeDrawStyle", t.FreeDrawStyle, 0, kLastBrushStyle);
  t.LineSize = s.Clamped("LineSize", t.LineSize, 1, 8);
  t.LineStyle = s.InRange("LineStyle", t.LineStyle, 0, kLastBrushStyle);
  t.SprayPaintFlow = s.Clamped("SprayPaintFlow", t.SprayPaintFlow, 1, 100);
  t.SprayPaintSize = s.Clamped("SprayPaintSize", t.SprayPaintSize, 1, 20);
  t.BoxSize = s.Clamped("BoxSize", t.BoxSize, 1, 8);
  t.Square = s.Boolean("Square", t.Square);
  t.FilledSquare = s.Boolean("FilledSquare", t.FilledSquare);
  t.EllipseSize = s.Clamped("EllipseSize", t.EllipseSize, 1, 8);
  t.Circle = s.Boolean("Circle", t.Circle);
  t.FilledCircle = s.Boolean("FilledCircle", t.FilledCircle);
  t.PolygonSize = s.Clamped("PolygonSize", t.PolygonSize, 1, 8);
  t.PolygonClosed = s.Boolean("PolygonClosed", t.PolygonClosed);
  t.PushBrushSize = s.Clamped("PushBrushSize", t.PushBrushSize, 1, 8);
  t.PushBrushStyle = s.InRange("PushBrushStyle", t.PushBrushStyle, 0, kLastBrushStyle);
}

int32_t LoadFilterIndex(QSettings& store, const char* dialog, int32_t current) {
  const TSectionReader s(store, DialogSection(dialog));
  return s.InRange("FilterIndex", current, 1, kFilterCount);
}

void LoadEffects(QSettings& store, TEffectsOptions& e) {
  const TSectionReader s(store, QStringLiteral("Effects"));
  e.ActivePage = s.Clamped("ActivePage", e.ActivePage, 0, 4);
  // The angle's default is always 0, whatever the control shows.
  e.FreeRotate = s.Clamped("FreeRotate", 0, -360, 360);
  e.InsertMode = s.Clamped("InsertMode", e.InsertMode, 0, 4);
  e.ScaleOrigin = s.Clamped("ScaleOrigin", e.ScaleOrigin, 0, 1);
  e.ScaleAxis = s.Clamped("ScaleAxis", e.ScaleAxis, 0, 2);
  e.ScaleNum = s.Clamped("ScaleNum", e.ScaleNum, 1, 100);
  e.ScaleDenom = s.Clamped("ScaleDenom", e.ScaleDenom, 1, 100);
}

void LoadOptions(QSettings& store, TGlobalOptions& o) {
  const TSectionReader s(store, QStringLiteral("Options"));
  o.ClearColor = s.InRange("ClearColor", o.ClearColor, 0, kLastColor);
  o.QuickPaste = s.Boolean("QuickPaste", o.QuickPaste);
  o.Wrap = s.Clamped("Wrap", o.Wrap, 0, 2);
  o.ImportBMPMulticolor = s.Boolean("ImportBMPMulticolor", o.ImportBMPMulticolor);
  o.ImportBMPDither = s.Boolean("ImportBMPDither", o.ImportBMPDither);
  o.DitherOnPaste = s.Boolean("DitherOnPaste", o.DitherOnPaste);
  o.SnapPasteToCells = s.Boolean("SnapPasteToCells", o.SnapPasteToCells);
}

void SaveMainForm(QSettings& store, const TMainFormBounds& main) {
  TSectionWriter s(store, FormSection("Main"));
  s.Integer("Left", main.Left);
  s.Integer("Top", main.Top);
  s.Integer("Width", main.Width);
  s.Integer("Height", main.Height);
  s.Boolean("Maximized", main.Maximized);
}

void SavePalette(QSettings& store, const char* name, const TPalettePlacement& form) {
  TSectionWriter s(store, FormSection(name));
  s.Integer("Left", form.Left);
  s.Integer("Top", form.Top);
  s.Boolean("Visible", form.Visible);
}

void SavePreview(QSettings& store, const TPreviewPlacement& form) {
  TSectionWriter s(store, FormSection("Preview"));
  s.Integer("Left", form.Left);
  s.Integer("Top", form.Top);
  s.Integer("Width", form.Width);
  s.Integer("Height", form.Height);
  s.Boolean("Visible", form.Visible);
  s.Integer("Scale", form.Scale);
}

void SaveCharsetOptions(QSettings& store, const TCharsetOptions& o) {
  TSectionWriter s(store, QStringLiteral("CharsetOptions"));
  s.Boolean("Multicolor", o.Multicolor);
  s.Integer("ViewMode", o.ViewMode);
  s.Boolean("LineBasedColor", o.LineBasedColor);
  s.Boolean("OverrideColor", o.OverrideColor);
  s.Integer("PaintColor", o.PaintColor);
  s.Integer("BackgroundColor", o.BackgroundColor);
  s.Integer("D022", o.D022);
  s.Integer("D023", o.D023);
  s.Integer("Zoom", o.Zoom);
  s.Boolean("Grid", o.Grid);
  s.Boolean("C64ColorRule", o.C64ColorRule);
}

void SaveToolOptions(QSettings& store, const TToolOptions& t) {
  TSectionWriter s(store, QStringLiteral("ToolOptions"));
  s.Integer("Selected", t.Selected);
  s.Integer("FreeDrawSize", t.FreeDrawSize);
  s.Integer("FreeDrawStyle", t.FreeDrawStyle);
  s.Integer("LineSize", t.LineSize);
  s.Integer("LineStyle", t.LineStyle);
  s.Integer("SprayPaintFlow", t.SprayPaintFlow);
  s.Integer("SprayPaintSize", t.SprayPaintSize);
  s.Integer("BoxSize", t.BoxSize);
  s.Boolean("Square", t.Square);
  s.Boolean("FilledSquare", t.FilledSquare);
  s.Integer("EllipseSize", t.EllipseSize);
  s.Boolean("Circle", t.Circle);
  s.Boolean("FilledCircle", t.FilledCircle);
  s.Integer("PolygonSize", t.PolygonSize);
  s.Boolean("PolygonClosed", t.PolygonClosed);
  s.Integer("PushBrushSize", t.PushBrushSize);
  s.Integer("PushBrushStyle", t.PushBrushStyle);
}

void SaveFilterIndex(QSettings& store, const char* dialog, int32_t index) {
  TSectionWriter s(store, DialogSection(dialog));
  s.Integer("FilterIndex", index);
}

void SaveEffects(QSettings& store, const TEffectsOptions& e) {
  TSectionWriter s(store, QStringLiteral("Effects"));
  s.Integer("ActivePage", e.ActivePage);
  s.Integer("FreeRotate", e.FreeRotate);
  s.Integer("InsertMode", e.InsertMode);
  s.Integer("ScaleOrigin", e.ScaleOrigin);
  s.Integer("ScaleAxis", e.ScaleAxis);
  s.Integer("ScaleNum", e.ScaleNum);
  s.Integer("ScaleDenom", e.ScaleDenom);
}

void SaveOptions(QSettings& store, const TGlobalOptions& o) {
  TSectionWriter s(store, QStringLiteral("Options"));
  s.Integer("ClearColor", o.ClearColor);
  s.Boolean("QuickPaste", o.QuickPaste);
  s.Integer("Wrap", o.Wrap);
  s.Boolean("ImportBMPMulticolor", o.ImportBMPMulticolor);
  s.Boolean("ImportBMPDither", o.ImportBMPDither);
  s.Boolean("DitherOnPaste", o.DitherOnPaste);
  s.Boolean("SnapPasteToCells", o.SnapPasteToCells);
}

}  // namespace

namespace {

// Set when a file of the store is not a regular one; the store is then neither read nor written.
std::atomic<bool> StoreRefused{false};

// The folder QSettings keeps a scope's files in. Asked of a store under names nobody uses, so
// opening it finds no file to read.
QString StoreFolder(QSettings::Scope scope) {
  const QSettings probe(PreferenceFormat(), scope, QStringLiteral("glyphorix-store-probe"),
                        QStringLiteral("probe"));
  return QFileInfo(QFileInfo(probe.fileName()).path()).path();
}

// QSettings opens the store's files as it is constructed, long before anything here runs, and
// the start-up code constructs it before the first window: so the files are looked at when the
// application object is made.
void CheckPreferenceStoreAtStart() {
  CheckPreferenceStore();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(CheckPreferenceStoreAtStart)

bool CheckPreferenceStore() {
  const QString organization = QLatin1String(kPreferencesOrganization);
  const QString application = QLatin1String(kPreferencesApplication);
  QStringList files;
  for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
    const QString folder = StoreFolder(scope);
    files << folder + u'/' + organization + u'/' + application + QStringLiteral(".conf")
          << folder + u'/' + organization + QStringLiteral(".conf");
  }
  for (const QString& file : std::as_const(files)) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) continue;
    const QByteArray name = QFile::encodeName(file);
    if (!S_ISREG(st.st_mode)) {
      // Reading a named pipe would wait for a writer forever.
      std::fprintf(stderr,
                   "Glyphorix: the settings file \"%s\" is not a regular file; the default "
                   "settings are used and none are saved.\n",
                   name.constData());
    } else if (st.st_size > kMaxPreferenceFileBytes) {
      // Not one the program wrote: reading it would hold up the start, writing it back the exit.
      std::fprintf(stderr,
                   "Glyphorix: the settings file \"%s\" is larger than %lld KB; the default "
                   "settings are used and the file is left as it is.\n",
                   name.constData(), static_cast<long long>(kMaxPreferenceFileBytes / 1024));
    } else {
      continue;
    }
    // Nothing can exist below /dev/null, so stores opened from now on read nothing and cannot
    // create anything.
    for (const QSettings::Format format :
         {QSettings::NativeFormat, QSettings::IniFormat, PreferenceFormat()})
      for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
        QSettings::setPath(format, scope, QStringLiteral("/dev/null/"));
    StoreRefused = true;
    return false;
  }
  StoreRefused = false;
  return true;
}

std::optional<int32_t> ParsePreferenceInteger(QStringView text) {
  if (text.size() > kMaxIntegerText) return std::nullopt;
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  int base = 10;
  if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == u'0' &&
             (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return std::nullopt;
  const int64_t limit = negative ? int64_t{std::numeric_limits<int32_t>::max()} + 1
                                 : int64_t{std::numeric_limits<int32_t>::max()};
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * base + digit;
    if (value > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

bool StoresPlaceOf(QSettings& store, const char* form) {
  return store.contains(FormSection(form) + QStringLiteral("/Left"));
}

bool MakeWorkingFolder(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
  return QDir::setCurrent(folder);
}

void LoadPreferences(QSettings& store, TPreferences& prefs) {
  // 1. The caller opens the store (QSettings creates the key or file when it first writes).
  // 2. The main window's place and size.
  LoadMainForm(store, prefs.Main);
  // 3. The floating windows, each Left, Top, then Visible (the preview also its size and scale).
  LoadPalette(store, "Color", prefs.Color);
  LoadPalette(store, "Tool", prefs.Tool);
  LoadPalette(store, "Effects", prefs.Effects);
  LoadPreview(store, prefs.Preview);
  // 4. The defaults for new documents.
  LoadCharsetOptions(store, prefs.CharsetOptions);
  // 5. The tool window.
  LoadToolOptions(store, prefs.ToolOptions);
  // 6. The file dialogs' filters.
  prefs.FilterIndex.Open = LoadFilterIndex(store, "Open", prefs.FilterIndex.Open);
  prefs.FilterIndex.Save = LoadFilterIndex(store, "Save", prefs.FilterIndex.Save);
  prefs.FilterIndex.Import = LoadFilterIndex(store, "Import", prefs.FilterIndex.Import);
  prefs.FilterIndex.Export = LoadFilterIndex(store, "Export", prefs.FilterIndex.Export);
  // 7. The effects window.
  LoadEffects(store, prefs.EffectsOptions);
  // 8. The global options.
  LoadOptions(store, prefs.Options);
  // 9. The tip of the day.
  prefs.ShowTipsAtStartup = TSectionReader(store, QStringLiteral("Tips"))
                                .Boolean("ShowAtStartup", prefs.ShowTipsAtStartup);
  // 10. The working folder; the caller makes it current (MakeWorkingFolder) before it opens any
  // file named on the command line.
  prefs.Directory =
      TSectionReader(store, QStringLiteral("Dialogs")).Text("Directory", prefs.Directory);
  // 11. The copy text.
  prefs.TextToClipboard =
      TSectionReader(store, QStringLiteral("Text")).Text("TextToClipboard", prefs.TextToClipboard);
  // 12. The caller closes the store.
}

std::unique_ptr<QSettings> OpenPreferenceStore() {
#ifdef Q_OS_WIN
  // The registry key the program has always used there.
  return std::make_unique<QSettings>(QLatin1String(kPreferencesOrganization),
                                     QLatin1String(kPreferencesApplication));
#else
  return std::make_unique<QSettings>(PreferenceFormat(), QSettings::UserScope,
                                     QLatin1String(kPreferencesOrganization),
                                     QLatin1String(kPreferencesApplication));
#endif
}

std::unique_ptr<QSettings> OpenPreferenceFile(const QString& fileName) {
  return std::make_unique<QSettings>(fileName, PreferenceFormat());
}

void SavePreferences(QSettings& store, const TPreferences& prefs) {
  // What is in the file's place is left alone: a refused store, or a file that did not read
  // (writing would replace it with this run's values alone).
  if (StoreRefused || store.status() != QSettings::NoError) return;
  SaveMainForm(store, prefs.Main);
  SavePalette(store, "Color", prefs.Color);
  SavePalette(store, "Tool", prefs.Tool);
  SavePalette(store, "Effects", prefs.Effects);
  SavePreview(store, prefs.Preview);
  SaveCharsetOptions(store, prefs.CharsetOptions);
  SaveToolOptions(store, prefs.ToolOptions);
  SaveFilterIndex(store, "Open", prefs.FilterIndex.Open);
  SaveFilterIndex(store, "Save", prefs.FilterIndex.Save);
  SaveFilterIndex(store, "Import", prefs.FilterIndex.Import);
  SaveFilterIndex(store, "Export", prefs.FilterIndex.Export);
  SaveEffects(store, prefs.EffectsOptions);
  SaveOptions(store, prefs.Options);
  TSectionWriter(store, QStringLiteral("Tips")).Boolean("ShowAtStartup", prefs.ShowTipsAtStartup);
  TSectionWriter(store, QStringLiteral("Dialogs")).Text("Directory", prefs.Directory);
  TSectionWriter(store, QStringLiteral("Text")).Text("TextToClipboard", prefs.TextToClipboard);
}
