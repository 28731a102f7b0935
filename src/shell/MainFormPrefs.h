#pragma once
// Copies the preferences between the store and the program's windows. At start-up, after the
// main window exists and before the command line is read, LoadMainFormPreferences fills a set of
// preferences from the windows' initial state, reads the store over it and applies the result to
// every window; at a normal exit SaveMainFormPreferences reads everything back from the windows,
// which must still exist if they were made, and writes it. Windows not made yet are read from
// and applied to what the main window keeps for them. Tests call the four functions with a store of
// their own and the screens they want.

#include <QMetaObject>
#include <QRect>
#include <optional>
#include <span>

#include "shell/prefs/Preferences.h"

class QSettings;
class TMainForm;

// Every stored value as the windows hold it now, and the process's working folder.
TPreferences ReadPreferences(const TMainForm& main);

// Applies prefs to the windows: main window bounds; the colors, tool and effects windows' places
// and visibility (shown or hidden at once), the colors window's highlight (the paint color), the
// tool window and the effects window: when one of the three is to be shown all three are made
// now, otherwise the values wait in the main window's PendingFloatingWindows until they are made;
// then the defaults for new documents through their setters, the four file dialogs' filters, the
// global options, the tip flag, the working folder (made current only when it exists), the copy
// text. The last three are held by the main window (GlobalOptions, ShowTipsAtStartup,
// TextToClipboard), so the dialogs that show them need not exist; each is made on first use and
// copies them in. `screens` are the screens' available areas (without panels): every window is
// moved wholly into the one it shows most on (the nearest when it shows on none), its frame
// counted with an allowance for the window manager's title bar and borders; the main window and
// the preview keep their sizes where they fit and are shrunk to the area otherwise. A main
// window stored as maximized is maximized.
void ApplyPreferences(TMainForm& main, const TPreferences& prefs, std::span<const QRect> screens);
// The same on the screens the program runs on now.
void ApplyPreferences(TMainForm& main, const TPreferences& prefs);
// The colors, tool and effects windows' part of ApplyPreferences, for windows that exist; the
// main window runs it when it makes them after ApplyPreferences kept their values.
void ApplyFloatingWindowPreferences(TMainForm& main, const TPreferences& prefs,
                                    std::span<const QRect> screens);

// ReadPreferences, LoadPreferences from the store, ApplyPreferences. A floating window whose place
// the store does not hold (a first start) is placed beside the main window instead, clear of the
// others. On the given screens' available areas, or on those the program runs on now.
void LoadMainFormPreferences(TMainForm& main, QSettings& store, std::span<const QRect> screens);
void LoadMainFormPreferences(TMainForm& main, QSettings& store);
// ReadPreferences, SavePreferences into the store (flushed before returning).
void SaveMainFormPreferences(const TMainForm& main, QSettings& store);

// The values to write at exit, taken when the application's last window (the main window)
// closes. Quitting then closes the floating windows as well, so reading them only after the event
// loop has ended would find every one of them closed, not as the user left them.
class TExitPreferences {
 public:
  explicit TExitPreferences(const TMainForm& main);
  ~TExitPreferences();
  TExitPreferences(const TExitPreferences&) = delete;
  TExitPreferences& operator=(const TExitPreferences&) = delete;

  // The values taken as the last window closed, or the windows' values now when it has not.
  TPreferences Values() const;
  // ReadPreferences now; the last-window-closed signal calls it.
  void Capture();

 private:
  const TMainForm& FMain;
  std::optional<TPreferences> FAtClose;
  QMetaObject::Connection FConnection;
};
