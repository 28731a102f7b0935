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
#include <tuple>

#include "shell/prefs/PreferenceIni.h"
#include "shell/prefs/PreferenceTable.h"
#include "shell/tools/ToolIds.h"

namespace {

using prefs_table::TField;
using prefs_table::TSection;
using enum prefs_table::TFieldKind;

// Window coordinates beyond these are not from any real desktop; such a value is treated as
// damaged and the window keeps its place. Whether a kept place is on a screen is settled later
// (BringOnScreen), once the screens are known.
constexpr int32_t kMaxCoordinate = 32767;
constexpr int32_t kMaxWindowSize = 32767;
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

// The tables. Each row: key, member, kind, range; the default is the member's initial state in
// TPreferences. Rows are read and written in their order, sections in the order of kSections.
// Section names keep the backslash-separated form of the registry ("Forms\Main") as QSettings
// groups ("Forms/Main"), which QSettings maps back to the same subkeys on Windows.

using TMain = TMainFormBounds;
constexpr TField<TMain> kMainFields[] = {
    {"Left", &TMain::Left, Checked, -kMaxCoordinate, kMaxCoordinate},
    {"Top", &TMain::Top, Checked, -kMaxCoordinate, kMaxCoordinate},
    {"Width", &TMain::Width, Checked, 1, kMaxWindowSize},
    {"Height", &TMain::Height, Checked, 1, kMaxWindowSize},
    {"Maximized", &TMain::Maximized, Boolean},
};

// The colors, tool and effects windows.
using TPalette = TPalettePlacement;
constexpr TField<TPalette> kPaletteFields[] = {
    {"Left", &TPalette::Left, Checked, -kMaxCoordinate, kMaxCoordinate},
    {"Top", &TPalette::Top, Checked, -kMaxCoordinate, kMaxCoordinate},
    {"Visible", &TPalette::Visible, Boolean},
};

using TPreview = TPreviewPlacement;
constexpr TField<TPreview> kPreviewFields[] = {
    {"Left", &TPreview::Left, Checked, -kMaxCoordinate, kMaxCoordinate},
    {"Top", &TPreview::Top, Checked, -kMaxCoordinate, kMaxCoordinate},
    {"Width", &TPreview::Width, Checked, 1, kMaxWindowSize},
    {"Height", &TPreview::Height, Checked, 1, kMaxWindowSize},
    {"Visible", &TPreview::Visible, Boolean},
    {"Scale", &TPreview::Scale, Clamped, 1, 3},
};

// The defaults for new documents.
using TCharset = TCharsetOptions;
constexpr TField<TCharset> kCharsetFields[] = {
    {"Multicolor", &TCharset::Multicolor, Boolean},
    {"ViewMode", &TCharset::ViewMode, Clamped, 0, 3},
    {"LineBasedColor", &TCharset::LineBasedColor, Boolean},
    {"OverrideColor", &TCharset::OverrideColor, Boolean},
    {"PaintColor", &TCharset::PaintColor, Checked, 0, kLastColor},
    {"BackgroundColor", &TCharset::BackgroundColor, Checked, 0, kLastColor},
    {"D022", &TCharset::D022, Checked, 0, kLastColor},
    {"D023", &TCharset::D023, Checked, 0, kLastColor},
    // Passed on as read: a document brings it into 1..16 when it applies it, and that value is
    // what flows back into the defaults.
    {"Zoom", &TCharset::Zoom, Integer},
    {"Grid", &TCharset::Grid, Boolean},
    {"C64ColorRule", &TCharset::C64ColorRule, Boolean},
};

// The tool window.
using TTool = TToolOptions;
constexpr TField<TTool> kToolFields[] = {
    {"Selected", &TTool::Selected, Checked, 0, kLastTool},
    {"FreeDrawSize", &TTool::FreeDrawSize, Clamped, 1, 8},
    {"FreeDrawStyle", &TTool::FreeDrawStyle, Checked, 0, kLastBrushStyle},
    {"LineSize", &TTool::LineSize, Clamped, 1, 8},
    {"LineStyle", &TTool::LineStyle, Checked, 0, kLastBrushStyle},
    {"SprayPaintFlow", &TTool::SprayPaintFlow, Clamped, 1, 100},
    {"SprayPaintSize", &TTool::SprayPaintSize, Clamped, 1, 20},
    {"BoxSize", &TTool::BoxSize, Clamped, 1, 8},
    {"Square", &TTool::Square, Boolean},
    {"FilledSquare", &TTool::FilledSquare, Boolean},
    {"EllipseSize", &TTool::EllipseSize, Clamped, 1, 8},
    {"Circle", &TTool::Circle, Boolean},
    {"FilledCircle", &TTool::FilledCircle, Boolean},
    {"PolygonSize", &TTool::PolygonSize, Clamped, 1, 8},
    {"PolygonClosed", &TTool::PolygonClosed, Boolean},
    {"PushBrushSize", &TTool::PushBrushSize, Clamped, 1, 8},
    {"PushBrushStyle", &TTool::PushBrushStyle, Checked, 0, kLastBrushStyle},
};

// The file dialogs' filters, one section each.
using TFilters = TFilterIndexes;
constexpr TField<TFilters> kOpenFields[] = {
    {"FilterIndex", &TFilters::Open, Checked, 1, kFilterCount}};
constexpr TField<TFilters> kSaveFields[] = {
    {"FilterIndex", &TFilters::Save, Checked, 1, kFilterCount}};
constexpr TField<TFilters> kImportFields[] = {
    {"FilterIndex", &TFilters::Import, Checked, 1, kFilterCount}};
constexpr TField<TFilters> kExportFields[] = {
    {"FilterIndex", &TFilters::Export, Checked, 1, kFilterCount}};

// The effects window.
using TEffects = TEffectsOptions;
constexpr TField<TEffects> kEffectsFields[] = {
    {"ActivePage", &TEffects::ActivePage, Clamped, 0, 4},
    // The angle always starts at 0, whatever the control shows.
    {"FreeRotate", &TEffects::FreeRotate, Clamped, -360, 360, true},
    {"InsertMode", &TEffects::InsertMode, Clamped, 0, 4},
    {"ScaleOrigin", &TEffects::ScaleOrigin, Clamped, 0, 1},
    {"ScaleAxis", &TEffects::ScaleAxis, Clamped, 0, 2},
    {"ScaleNum", &TEffects::ScaleNum, Clamped, 1, 100},
    {"ScaleDenom", &TEffects::ScaleDenom, Clamped, 1, 100},
};

// The options dialog's global options.
using TOptions = TGlobalOptions;
constexpr TField<TOptions> kOptionsFields[] = {
    {"ClearColor", &TOptions::ClearColor, Checked, 0, kLastColor},
    {"QuickPaste", &TOptions::QuickPaste, Boolean},
    {"Wrap", &TOptions::Wrap, Clamped, 0, 2},
    {"ImportBMPMulticolor", &TOptions::ImportBMPMulticolor, Boolean},
    {"ImportBMPDither", &TOptions::ImportBMPDither, Boolean},
    {"DitherOnPaste", &TOptions::DitherOnPaste, Boolean},
    {"SnapPasteToCells", &TOptions::SnapPasteToCells, Boolean},
};

// Values of TPreferences itself, each alone in its section.
constexpr TField<TPreferences> kTipsFields[] = {
    {"ShowAtStartup", &TPreferences::ShowTipsAtStartup, Boolean}};
// The working folder; the caller makes it current (MakeWorkingFolder) before it opens any file
// named on the command line.
constexpr TField<TPreferences> kFolderFields[] = {{"Directory", &TPreferences::Directory, Text}};
constexpr TField<TPreferences> kTextFields[] = {
    {"TextToClipboard", &TPreferences::TextToClipboard, Text}};

constexpr std::tuple kSections{
    TSection<TMain>{"Forms/Main", &TPreferences::Main, kMainFields},
    TSection<TPalette>{"Forms/Color", &TPreferences::Color, kPaletteFields},
    TSection<TPalette>{"Forms/Tool", &TPreferences::Tool, kPaletteFields},
    TSection<TPalette>{"Forms/Effects", &TPreferences::Effects, kPaletteFields},
    TSection<TPreview>{"Forms/Preview", &TPreferences::Preview, kPreviewFields},
    TSection<TCharset>{"CharsetOptions", &TPreferences::CharsetOptions, kCharsetFields},
    TSection<TTool>{"ToolOptions", &TPreferences::ToolOptions, kToolFields},
    TSection<TFilters>{"Dialogs/Open", &TPreferences::FilterIndex, kOpenFields},
    TSection<TFilters>{"Dialogs/Save", &TPreferences::FilterIndex, kSaveFields},
    TSection<TFilters>{"Dialogs/Import", &TPreferences::FilterIndex, kImportFields},
    TSection<TFilters>{"Dialogs/Export", &TPreferences::FilterIndex, kExportFields},
    TSection<TEffects>{"Effects", &TPreferences::EffectsOptions, kEffectsFields},
    TSection<TOptions>{"Options", &TPreferences::Options, kOptionsFields},
    TSection<TPreferences>{"Tips", nullptr, kTipsFields},
    TSection<TPreferences>{"Dialogs", nullptr, kFolderFields},
    TSection<TPreferences>{"Text", nullptr, kTextFields},
};

static_assert(std::apply(
    [](const auto&... section) { return (prefs_table::FitsItsMembers(section.Fields) && ...); },
    kSections));

QString FormSection(const char* name) {
  return QStringLiteral("Forms/") + QLatin1String(name);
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
  std::apply(
      [&](const auto&... section) { (prefs_table::LoadSection(store, section, prefs), ...); },
      kSections);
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
  std::apply(
      [&](const auto&... section) { (prefs_table::SaveSection(store, section, prefs), ...); },
      kSections);
}
