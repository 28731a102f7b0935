#pragma once
// Every setting Glyphorix keeps between runs, as plain data, and the two operations that read it
// from and write it to the per-user settings store. The store is read once at start-up, after the
// windows exist, and written once at a normal exit; the main window copies the values into its
// windows and back. Nothing here knows a window.
//
// The store (OpenPreferenceStore) is the ini file ~/.config/Fennoway/Glyphorix.conf, in the
// program's own reading of Qt's ini syntax (PreferenceIni.h), which yields text only; on Windows
// the registry key Fennoway\Glyphorix. Every value is written as text (integers in decimal,
// Booleans "0" or "1"), so the registry holds string values as it always has.

#include <QDir>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "document/CharsetSettings.h"
#include "shell/palettes/EffectsOptions.h"
#include "shell/palettes/ToolOptions.h"

class QSettings;

inline constexpr const char* kPreferencesOrganization = "Fennoway";
inline constexpr const char* kPreferencesApplication = "Glyphorix";

// The main window: its size is kept as well as its place, and whether it was maximized (then the
// place and size are those it comes back to from maximized).
struct TMainFormBounds {
  int32_t Left = 419;
  int32_t Top = 281;
  int32_t Width = 787;
  int32_t Height = 608;
  bool Maximized = false;
  bool operator==(const TMainFormBounds&) const = default;
};

// A floating window (colors, tool, effects): its place and whether it was open.
struct TPalettePlacement {
  int32_t Left = 0;
  int32_t Top = 0;
  bool Visible = false;
  bool operator==(const TPalettePlacement&) const = default;
};

// The preview window: its place, its size (the client area's, as resize() takes it), whether it
// was open, and its scale (1..3 picture pixels per side).
struct TPreviewPlacement {
  int32_t Left = 736;
  int32_t Top = 160;
  int32_t Width = 300;
  int32_t Height = 140;
  bool Visible = false;
  int32_t Scale = 1;
  bool operator==(const TPreviewPlacement&) const = default;
};

// The screen windows: the place, size (client area) and zoom of the one moved, sized or zoomed
// last, which the next one opened takes, and whether it shows the cell grid. Kept by the main
// window for the run; not yet among the values the store keeps.
struct TScreenWindowPlacement {
  int32_t Left = 120;
  int32_t Top = 120;
  int32_t Width = 664;
  int32_t Height = 464;
  int32_t Zoom = 2;
  bool Grid = false;
  bool operator==(const TScreenWindowPlacement&) const = default;
};

// The defaults for new documents (the main window's DefaultAttributes), as the same value type.
// Zoom is passed on as read: a document brings it into 1..16 when it applies it.
using TCharsetOptions = TCharsetSettings;

// The tool window's controls. Styles index the brush shape list: Round, Square, Left-Slash,
// Right-Slash, Horizontal Line, Vertical Line.
// The 1-based filter chosen last in each of the main window's four file dialogs.
struct TFilterIndexes {
  int32_t Open = 1;
  int32_t Save = 1;
  int32_t Import = 3;  // "All C64 Data": the first filter would hide .bin and .64c files
  int32_t Export = 1;
  bool operator==(const TFilterIndexes&) const = default;
};

// The options dialog's global options.
struct TGlobalOptions {
  int32_t ClearColor = 1;
  bool QuickPaste = false;
  int32_t Wrap = 0;
  bool ImportBMPMulticolor = true;
  bool ImportBMPDither = true;
  bool DitherOnPaste = false;
  // The paste placement's target jumps by whole cells; off, it follows the pointer by pixels.
  bool SnapPasteToCells = true;
  bool operator==(const TGlobalOptions&) const = default;
};

struct TPreferences {
  TMainFormBounds Main;
  TPalettePlacement Color{736, 344, false};
  TPalettePlacement Tool{743, 495, false};
  TPalettePlacement Effects{762, 589, false};
  TPreviewPlacement Preview;
  TCharsetOptions CharsetOptions;
  TToolOptions ToolOptions;
  TFilterIndexes FilterIndex;
  TEffectsOptions EffectsOptions;
  TGlobalOptions Options;
  bool ShowTipsAtStartup = true;
  QString Directory = QDir::currentPath();  // the working folder
  QString TextToClipboard;                  // the copy text dialog's text
  bool operator==(const TPreferences&) const = default;
};

// The user's store, QSettings(PreferenceFormat(), QSettings::UserScope, "Fennoway", "Glyphorix")
// (on Windows the registry's), and a store in any one file in that format (tests, the fuzz
// target).
std::unique_ptr<QSettings> OpenPreferenceStore();
std::unique_ptr<QSettings> OpenPreferenceFile(const QString& fileName);

// LoadPreferences and SavePreferences walk the same field tables (Preferences.cpp, one per
// section: key, member, kind, range).
// Reads every value from the store into prefs. What prefs holds on entry is the default for each
// value that is missing, does not parse or lies outside what its target can take: fill it from the
// windows first (a default-constructed TPreferences holds their initial state). Values with a
// range their control enforces are clamped into it instead. The store must be at its root group.
void LoadPreferences(QSettings& store, TPreferences& prefs);

// Writes every value of prefs into the store, in the same order as LoadPreferences reads them;
// nothing when CheckPreferenceStore refused the store or the store's file could not be read (an
// oversized one is left as it is).
void SavePreferences(QSettings& store, const TPreferences& prefs);

// False when a file the store is read from exists and is not a regular file (a named pipe there
// would block the program before its first window) or is larger than kMaxPreferenceFileBytes
// (reading and writing back tens of megabytes would hold up start and exit): then it says so on
// standard error, points every store opened from then on at a place where nothing is read or
// written, so the defaults apply and the file stays untouched, and SavePreferences writes
// nothing. It runs by itself as the application object is made, before any store is opened; call
// it again after changing the paths of QSettings.
bool CheckPreferenceStore();

// The integer text of the store: leading blanks, then an optional sign, then decimal digits, or
// hexadecimal ones after "$", "x" or "0x". Anything else, or a value beyond 32 bits, is nullopt.
std::optional<int32_t> ParsePreferenceInteger(QStringView text);

// Whether the store holds a place for the window of section "Forms\" + form ("Main", "Color",
// "Tool", "Effects", "Preview"); without one (a first start) the program chooses it.
bool StoresPlaceOf(QSettings& store, const char* form);

// Makes folder the working folder when it names an existing folder; otherwise changes nothing and
// returns false (a folder that has gone away since the last run is simply ignored).
bool MakeWorkingFolder(const QString& folder);
