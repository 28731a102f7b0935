// The preferences reader with random text for every value it knows: whatever the store holds,
// the values it hands to the windows are within what those windows take, and a second load of
// what was saved gives the same values back.
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shell/prefs/Preferences.h"

namespace {

// Every key the program writes, learnt once from a save of the defaults.
const QStringList& AllKeys(const QString& folder) {
  static const QStringList keys = [&] {
    QSettings store(folder + "/keys.ini", QSettings::IniFormat);
    SavePreferences(store, TPreferences{});
    store.sync();
    return store.allKeys();
  }();
  return keys;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir folder;
  const QStringList& keys = AllKeys(folder.path());
  // The input is one value per key, separated by newlines; missing ones stay absent.
  const QStringList values =
      QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
  {
    QSettings store(folder.path() + "/in.ini", QSettings::IniFormat);
    store.clear();
    for (qsizetype i = 0; i < keys.size() && i < values.size(); ++i)
      if (!values[i].isEmpty()) store.setValue(keys[i], values[i]);
    store.sync();
  }
  QSettings in(folder.path() + "/in.ini", QSettings::IniFormat);
  TPreferences prefs;
  LoadPreferences(in, prefs);

  Check(prefs.CharsetOptions.ViewMode <= csvm2x2);
  Check(prefs.CharsetOptions.PaintColor <= 15 && prefs.CharsetOptions.BackgroundColor <= 15);
  Check(prefs.CharsetOptions.D022 <= 15 && prefs.CharsetOptions.D023 <= 15);
  Check(prefs.ToolOptions.Selected >= 0 && prefs.ToolOptions.Selected <= 13);
  Check(prefs.ToolOptions.FreeDrawStyle >= 0 && prefs.ToolOptions.FreeDrawStyle <= 5);
  Check(prefs.ToolOptions.LineStyle >= 0 && prefs.ToolOptions.LineStyle <= 5);
  Check(prefs.ToolOptions.PushBrushStyle >= 0 && prefs.ToolOptions.PushBrushStyle <= 5);
  Check(prefs.EffectsOptions.ActivePage >= 0 && prefs.EffectsOptions.ActivePage <= 4);
  Check(prefs.EffectsOptions.InsertMode >= 0 && prefs.EffectsOptions.InsertMode <= 4);
  Check(prefs.EffectsOptions.ScaleOrigin >= 0 && prefs.EffectsOptions.ScaleOrigin <= 1);
  Check(prefs.EffectsOptions.ScaleAxis >= 0 && prefs.EffectsOptions.ScaleAxis <= 2);
  Check(prefs.EffectsOptions.ScaleNum >= 1 && prefs.EffectsOptions.ScaleNum <= 100);
  Check(prefs.EffectsOptions.ScaleDenom >= 1 && prefs.EffectsOptions.ScaleDenom <= 100);
  Check(prefs.Options.ClearColor >= 0 && prefs.Options.ClearColor <= 15);
  Check(prefs.Options.Wrap >= 0 && prefs.Options.Wrap <= 2);
  Check(prefs.Main.Width > 0 && prefs.Main.Height > 0);

  {
    QSettings out(folder.path() + "/out.ini", QSettings::IniFormat);
    out.clear();
    SavePreferences(out, prefs);
    out.sync();
  }
  QSettings again(folder.path() + "/out.ini", QSettings::IniFormat);
  TPreferences reloaded;
  LoadPreferences(again, reloaded);
  Check(reloaded == prefs);
  return 0;
}
