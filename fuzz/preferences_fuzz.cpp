// The preferences reader on a settings file of random text: the input is written as the ini file
// and read the way the program reads its store, so section and key syntax, escapes, quoting,
// @Variant and @ByteArray values (left out, never deserialised), bad UTF-8 and unknown keys all
// reach it. Whatever the file
// holds, the values handed to the windows are within what those windows take, and a second load
// of what was saved gives the same values back.
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shell/prefs/Preferences.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckRanges(const TPreferences& prefs) {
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir folder;
  Check(folder.isValid());
  const QString inName = folder.filePath("in.ini");
  const QString outName = folder.filePath("out.ini");
  {
    QFile file(inName);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
  }
  // QSettings keeps the files it has read in a cache and reads one again only when its size or
  // modification time has changed: every input gets a time of its own, or an input of the same
  // size written within the same millisecond as the one before would be taken for it.
  static int64_t stamp = 0;
  const struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
  ++stamp;
  Check(::utimensat(AT_FDCWD, QFile::encodeName(inName).constData(), times, 0) == 0);

  TPreferences prefs;
  {
    const auto in = OpenPreferenceFile(inName);
    LoadPreferences(*in, prefs);
  }
  CheckRanges(prefs);
  // The program makes the folder read current before it opens anything; this process goes back
  // to where it was, as its own paths may be relative.
  static const QString start = QDir::currentPath();
  if (MakeWorkingFolder(prefs.Directory)) Check(QDir::setCurrent(start));

  {
    const auto out = OpenPreferenceFile(outName);
    SavePreferences(*out, prefs);
    out->sync();
    Check(out->status() == QSettings::NoError);
  }
  TPreferences reloaded;
  {
    const auto again = OpenPreferenceFile(outName);
    LoadPreferences(*again, reloaded);
  }
  Check(reloaded == prefs);

  // The next save starts from an empty file, as the program's first run does.
  Check(QFile::remove(outName));
  return 0;
}
