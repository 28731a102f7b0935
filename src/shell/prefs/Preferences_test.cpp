/*
 * Pins how settings travel between the ini store and TPreferences: which keys are written, how
 * integer texts parse, and whether a bad value is clamped, dropped or passed on. Most cases write
 * raw texts through one QSettings object, let it go out of scope so that the file is written, then
 * load through a fresh one. Further cases put a pipe or an oversized file where the program's own
 * store would be and expect it to stay untouched. The last group compares whole files byte by
 * byte. QSettings paths and the working folder belong to the whole process, so the cases that
 * change them have an order to keep.
 */
#include "shell/prefs/Preferences.h"

#include "shell/prefs/PreferenceIni.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Every test works on an ini file of its own in a temporary folder, never the user's settings.
class PreferencesTest : public testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no case runs with an unusable
  // Path. The file itself does not exist yet; the first store that saves something creates it.
  void SetUp() override {
    ASSERT_TRUE(Folder.isValid());
    Path = Folder.filePath("Glyphorix.ini");
  }
  // Opens a new QSettings on the same file at each call, and the caller owns it. Pending values
  // reach the file at the latest when that object is destroyed, which is why the cases put writing
  // in a block of its own.
  std::unique_ptr<QSettings> Store() { return OpenPreferenceFile(Path); }
  // Writes raw texts, as another program or an older run may have left them, and loads them
  // over a default-constructed set.
  TPreferences LoadWith(const std::vector<std::pair<QString, QString>>& values) {
    {
      // Values go in as strings under their full keys, bypassing SavePreferences and its field
      // tables. Nothing is cleared first, so in a test that calls LoadWith several times the keys
      // of earlier calls are still in the file.
      auto store = Store();
      for (const auto& [key, text] : values) store->setValue(key, text);
    }
    // The defaults made here are what a dropped or missing value falls back to, so the cases can
    // tell "kept" from "loaded" by comparing with the initial state.
    TPreferences prefs;
    auto store = Store();
    LoadPreferences(*store, prefs);
    return prefs;
  }

  // GoogleTest builds a new fixture for each test, and QTemporaryDir deletes its folder when
  // destroyed, so no settings file is carried from one test to the next.
  QTemporaryDir Folder;
  QString Path;
};

// The comparison also covers Directory. Its default is the working folder at the moment of
// construction, so both objects agree only while nothing changes that folder in between.
TEST_F(PreferencesTest, EmptyStoreGivesTheInitialState) {
  TPreferences prefs;
  auto store = Store();
  LoadPreferences(*store, prefs);
  EXPECT_EQ(prefs, TPreferences{});
}

// After a first run on an empty store every value is present, under its section, with the
// initial state of its target.
TEST_F(PreferencesTest, SavingDefaultsWritesEveryValue) {
  TPreferences prefs;
  // The default would be the folder the test happens to run in, so a fixed text is needed for the
  // table below to hold on any machine.
  prefs.Directory = "/some/folder";
  {
    auto store = Store();
    SavePreferences(*store, prefs);
  }
  // Each pair is a full key and the exact text stored under it: Booleans appear as "0" or "1" and
  // integers in decimal. A setting added to the field tables needs a row here, or the count at the
  // end of the test no longer matches.
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"Forms/Main/Left", "419"},
      {"Forms/Main/Top", "281"},
      {"Forms/Main/Width", "787"},
      {"Forms/Main/Height", "608"},
      {"Forms/Main/Maximized", "0"},
      {"Forms/Color/Left", "736"},
      {"Forms/Color/Top", "344"},
      {"Forms/Color/Visible", "0"},
      {"Forms/Tool/Left", "743"},
      {"Forms/Tool/Top", "495"},
      {"Forms/Tool/Visible", "0"},
      {"Forms/Effects/Left", "762"},
      {"Forms/Effects/Top", "589"},
      {"Forms/Effects/Visible", "0"},
      {"Forms/Preview/Left", "736"},
      {"Forms/Preview/Top", "160"},
      {"Forms/Preview/Width", "300"},
      {"Forms/Preview/Height", "140"},
      {"Forms/Preview/Visible", "0"},
      {"Forms/Preview/Scale", "1"},
      {"Forms/Screen/Left", "120"},
      {"Forms/Screen/Top", "120"},
      {"Forms/Screen/Width", "664"},
      {"Forms/Screen/Height", "464"},
      {"Forms/Screen/Zoom", "2"},
      {"Forms/Screen/Grid", "0"},
      {"CharsetOptions/Multicolor", "0"},
      {"CharsetOptions/ViewMode", "0"},
      {"CharsetOptions/LineBasedColor", "0"},
      {"CharsetOptions/OverrideColor", "0"},
      {"CharsetOptions/PaintColor", "3"},
      {"CharsetOptions/BackgroundColor", "0"},
      {"CharsetOptions/D022", "1"},
      {"CharsetOptions/D023", "2"},
      {"CharsetOptions/Zoom", "1"},
      {"CharsetOptions/Grid", "0"},
      {"CharsetOptions/C64ColorRule", "0"},
      {"CharsetOptions/Ecm", "0"},
      {"CharsetOptions/D024", "3"},
      {"ToolOptions/Selected", "0"},
      {"ToolOptions/FreeDrawSize", "1"},
      {"ToolOptions/FreeDrawStyle", "0"},
      {"ToolOptions/LineSize", "1"},
      {"ToolOptions/LineStyle", "0"},
      {"ToolOptions/SprayPaintFlow", "25"},
      {"ToolOptions/SprayPaintSize", "6"},
      {"ToolOptions/BoxSize", "1"},
      {"ToolOptions/Square", "0"},
      {"ToolOptions/FilledSquare", "0"},
      {"ToolOptions/EllipseSize", "1"},
      {"ToolOptions/Circle", "0"},
      {"ToolOptions/FilledCircle", "0"},
      {"ToolOptions/PolygonSize", "1"},
      {"ToolOptions/PolygonClosed", "1"},
      {"ToolOptions/PushBrushSize", "1"},
      {"ToolOptions/PushBrushStyle", "0"},
      {"Dialogs/Open/FilterIndex", "1"},
      {"Dialogs/Save/FilterIndex", "1"},
      {"Dialogs/Import/FilterIndex", "3"},  // All C64 Data, which shows .bin files
      {"Dialogs/Export/FilterIndex", "1"},
      {"Effects/ActivePage", "0"},
      {"Effects/FreeRotate", "0"},
      {"Effects/InsertMode", "2"},
      {"Effects/ScaleOrigin", "0"},
      {"Effects/ScaleAxis", "0"},
      {"Effects/ScaleNum", "1"},
      {"Effects/ScaleDenom", "1"},
      {"Options/ClearColor", "1"},
      {"Options/QuickPaste", "0"},
      {"Options/Wrap", "0"},
      {"Options/ImportBMPMulticolor", "1"},
      {"Options/ImportBMPDither", "1"},
      {"Options/DitherOnPaste", "0"},
      {"Options/SnapPasteToCells", "1"},
      {"Options/EllipseFromCorner", "0"},
      {"Options/Appearance", "0"},
      {"Options/HoverHighlight", "0"},
      {"Options/CellNumbers", "0"},
      {"Tips/ShowAtStartup", "1"},
      {"Dialogs/Directory", "/some/folder"},
      {"Text/TextToClipboard", ""},
  };
  auto store = Store();
  for (const auto& [key, text] : expected) {
    // Stops at the first missing key, since checking the type and text of an absent value would
    // only add noise.
    ASSERT_TRUE(store->contains(key)) << key;
    const QVariant value = store->value(key);
    // The text alone would not be enough, because an integer variant of 419 also converts to
    // "419". The type check holds the rule that values are stored as strings, which matters for
    // the registry.
    EXPECT_EQ(value.typeId(), QMetaType::QString) << key;
    EXPECT_EQ(value.toString(), text) << key;
  }
  // With each listed key already found, an equal count means that the store holds no key beyond
  // the table.
  EXPECT_EQ(store->allKeys().size(), static_cast<qsizetype>(expected.size()));
}

TEST_F(PreferencesTest, EveryValueSurvivesASaveAndLoad) {
  // Every value set here lies inside its accepted range, for example -270 for an angle limited to
  // -360..360 and 15 for the highest color. One outside would come back clamped or dropped and
  // fail the comparison for the wrong reason.
  TPreferences saved;
  saved.Main = {-20, 15, 1024, 700, true};
  saved.Color = {10, 20, true};
  saved.Tool = {-1, 0, true};
  saved.Effects = {5, 6, true};
  saved.Preview = {-7, 33, 812, 205, true, 3};
  // Aggregate initialization follows the order in which the members are declared, so reordering
  // them changes the meaning of these lists. Members past the end of a list keep their default
  // initializers; this one stops before Ecm and D024.
  saved.CharsetOptions = {true, csvm2x1, true, true, 7, 6, 11, 12, 4, true, true};
  saved.ToolOptions = {12, 8, 5, 7, 4, 99, 19, 3, true, true, 2, true, true, 6, false, 5, 3};
  saved.FilterIndex = {2, 2, 2, 2};
  saved.EffectsOptions = {3, -270, 4, 1, 2, 99, 100};
  saved.Options = {15, true, 2, false, false, true, true};
  saved.ShowTipsAtStartup = false;
  saved.Directory = "/tmp/elsewhere";
  saved.TextToClipboard = "HELLO, C64\nsecond line";
  {
    auto store = Store();
    SavePreferences(*store, saved);
  }
  // Starts from the defaults, not from a copy of the saved set, so a changed member that was not
  // written or not read back shows up as its default.
  TPreferences loaded;
  auto store = Store();
  LoadPreferences(*store, loaded);
  EXPECT_EQ(loaded, saved);
}

// A missing value leaves what the window holds at that moment; the Free Rotate angle alone starts
// at 0 whatever its control shows.
TEST_F(PreferencesTest, MissingValuesKeepTheCurrentState) {
  // Nothing has been stored at this point. Each member set below differs from its initial value,
  // which shows that loading leaves the caller's value alone and does not put a built-in default
  // in its place.
  TPreferences prefs;
  prefs.ToolOptions.LineSize = 5;
  prefs.Main.Width = 900;
  prefs.Options.QuickPaste = true;
  prefs.TextToClipboard = "typed";
  prefs.EffectsOptions.FreeRotate = 90;
  auto store = Store();
  LoadPreferences(*store, prefs);
  EXPECT_EQ(prefs.ToolOptions.LineSize, 5);
  EXPECT_EQ(prefs.Main.Width, 900);
  EXPECT_TRUE(prefs.Options.QuickPaste);
  EXPECT_EQ(prefs.TextToClipboard, "typed");
  // The 90 set above is replaced although the key is missing: this angle falls back to 0, not to
  // the value on entry.
  EXPECT_EQ(prefs.EffectsOptions.FreeRotate, 0);
}

TEST_F(PreferencesTest, ClampedValues) {
  // Each of these has a nearest legal value to fall to: 500 becomes 100 for the spray flow, 7
  // becomes 3 for the preview scale, and 0 becomes 1 for the box size. InsertMode 3 is the
  // exception in the list, being already inside 0..4, and must come through unchanged.
  const TPreferences p = LoadWith({{"CharsetOptions/ViewMode", "9"},
                                   {"Effects/ActivePage", "12"},
                                   {"Effects/InsertMode", "3"},
                                   {"Effects/ScaleOrigin", "-1"},
                                   {"Effects/ScaleAxis", "7"},
                                   {"Effects/FreeRotate", "400"},
                                   {"Effects/ScaleNum", "0"},
                                   {"Options/Wrap", "5"},
                                   {"Forms/Preview/Scale", "7"},
                                   {"ToolOptions/SprayPaintFlow", "500"},
                                   {"ToolOptions/BoxSize", "0"}});
  EXPECT_EQ(p.CharsetOptions.ViewMode, csvm2x2);
  EXPECT_EQ(p.EffectsOptions.ActivePage, 4);  // Justify
  EXPECT_EQ(p.EffectsOptions.InsertMode, 3);  // Column
  EXPECT_EQ(p.EffectsOptions.ScaleOrigin, 0);
  EXPECT_EQ(p.EffectsOptions.ScaleAxis, 2);
  EXPECT_EQ(p.EffectsOptions.FreeRotate, 360);
  EXPECT_EQ(p.EffectsOptions.ScaleNum, 1);
  EXPECT_EQ(p.Options.Wrap, 2);
  EXPECT_EQ(p.Preview.Scale, 3);
  EXPECT_EQ(p.ToolOptions.SprayPaintFlow, 100);
  EXPECT_EQ(p.ToolOptions.BoxSize, 1);

  // The same two settings from the other side: -4 rises to the first view mode and 0 to scale 1.
  // The earlier bad values are still in the file, so only the member just rewritten is checked.
  EXPECT_EQ(LoadWith({{"CharsetOptions/ViewMode", "-4"}}).CharsetOptions.ViewMode, csvm1x1);
  EXPECT_EQ(LoadWith({{"Forms/Preview/Scale", "0"}}).Preview.Scale, 1);
}

// Values no control brings into range fall back to the current state when they are out of it.
TEST_F(PreferencesTest, OutOfRangeValuesKeepTheCurrentState) {
  // Unlike the clamped settings, these are dropped: color 16 does not become 15, and a width of 0
  // does not become 1. For places, 99999 and -40000 are both refused, so a damaged coordinate
  // cannot put a window far outside the screens.
  const TPreferences p = LoadWith({{"ToolOptions/Selected", "15"},  // one past the last tool
                                   {"ToolOptions/LineStyle", "6"},
                                   {"ToolOptions/PushBrushStyle", "-1"},
                                   {"CharsetOptions/PaintColor", "16"},
                                   {"CharsetOptions/D022", "-1"},
                                   {"CharsetOptions/D023", "300"},
                                   {"Options/ClearColor", "16"},
                                   {"Dialogs/Export/FilterIndex", "3"},
                                   {"Dialogs/Open/FilterIndex", "0"},
                                   {"Forms/Main/Width", "0"},
                                   {"Forms/Main/Left", "99999"},
                                   {"Forms/Tool/Top", "-40000"},
                                   {"Forms/Preview/Width", "0"},
                                   {"Forms/Preview/Height", "40000"},
                                   {"Forms/Preview/Left", "-99999"}});
  // Whole sections are compared, not single members, so a dropped value that disturbed one of its
  // neighbors would be caught too.
  const TPreferences d;
  EXPECT_EQ(p.ToolOptions, d.ToolOptions);
  EXPECT_EQ(p.CharsetOptions, d.CharsetOptions);
  EXPECT_EQ(p.Options, d.Options);
  EXPECT_EQ(p.FilterIndex, d.FilterIndex);
  EXPECT_EQ(p.Main, d.Main);
  EXPECT_EQ(p.Tool, d.Tool);
  EXPECT_EQ(p.Preview, d.Preview);

  // The accepted side of the same limits: 15 is the highest color, 2 the last export filter, and a
  // negative Left is an ordinary place, as on a monitor left of the main one. These texts
  // overwrite the bad ones the first call left under the same keys.
  const TPreferences q = LoadWith({{"ToolOptions/Selected", "13"},
                                   {"CharsetOptions/D023", "15"},
                                   {"Dialogs/Export/FilterIndex", "2"},
                                   {"Forms/Main/Left", "-300"}});
  EXPECT_EQ(q.ToolOptions.Selected, 13);
  EXPECT_EQ(q.CharsetOptions.D023, 15);
  EXPECT_EQ(q.FilterIndex.Export, 2);
  EXPECT_EQ(q.Main.Left, -300);
}

TEST_F(PreferencesTest, BooleansAreIntegersAndAnyNonZeroIsTrue) {
  // Booleans go through the integer reader before being compared with zero. So "$1" is hexadecimal
  // 1 and true, and "-1" is true as well, while "abc" yields no integer and leaves the default
  // standing.
  const TPreferences p = LoadWith({{"Options/ImportBMPDither", "0"},
                                   {"CharsetOptions/Grid", "2"},
                                   {"CharsetOptions/Multicolor", "-1"},
                                   {"Forms/Color/Visible", "$1"},
                                   {"ToolOptions/PolygonClosed", "abc"},
                                   {"Tips/ShowAtStartup", ""}});
  EXPECT_FALSE(p.Options.ImportBMPDither);
  EXPECT_TRUE(p.CharsetOptions.Grid);
  EXPECT_TRUE(p.CharsetOptions.Multicolor);
  EXPECT_TRUE(p.Color.Visible);
  EXPECT_TRUE(p.ToolOptions.PolygonClosed);  // does not parse: the default, true
  EXPECT_TRUE(p.ShowTipsAtStartup);
}

TEST_F(PreferencesTest, IntegersThatDoNotParseGiveTheDefault) {
  // A number followed by anything else fails as a whole: "3x" does not load as 3. A leading blank
  // is skipped, so " 7" gives 7. In "-$5A" the sign comes before the hexadecimal mark: 5 * 16 + 10
  // = 90, negated to -90, which is within the angle's range.
  const TPreferences p = LoadWith({{"ToolOptions/SprayPaintSize", "abc"},
                                   {"Effects/InsertMode", "3x"},
                                   {"ToolOptions/Selected", " 7"},
                                   {"Effects/FreeRotate", "-$5A"}});
  EXPECT_EQ(p.ToolOptions.SprayPaintSize, 6);
  EXPECT_EQ(p.EffectsOptions.InsertMode, 2);
  EXPECT_EQ(p.ToolOptions.Selected, 7);
  EXPECT_EQ(p.EffectsOptions.FreeRotate, -90);
}

// The document brings the zoom into 1..16 when it applies it; the store passes it on as read so
// that the document's clamped value is what flows back into the defaults.
TEST_F(PreferencesTest, ZoomIsPassedOnAsRead) {
  // 0 is below what a document accepts, yet it must arrive as 0 and not as 1; a range added to
  // this setting's table row would break that.
  EXPECT_EQ(LoadWith({{"CharsetOptions/Zoom", "0"}}).CharsetOptions.Zoom, 0);
  EXPECT_EQ(LoadWith({{"CharsetOptions/Zoom", "8"}}).CharsetOptions.Zoom, 8);
}

TEST_F(PreferencesTest, TextsAreKeptAsTheyAre) {
  // Text settings skip the integer reader: the blanks at both ends stay and "$ab" is not taken for
  // a hexadecimal number. The folder is returned without regard to whether it exists, which is
  // left to MakeWorkingFolder.
  const TPreferences p = LoadWith(
      {{"Text/TextToClipboard", "  12 $ab  "}, {"Dialogs/Directory", "/home/user/c64 sets"}});
  EXPECT_EQ(p.TextToClipboard, "  12 $ab  ");
  EXPECT_EQ(p.Directory, "/home/user/c64 sets");
  EXPECT_EQ(LoadWith({{"Text/TextToClipboard", QString(70000, u'A')}}).TextToClipboard, "");
}

TEST(PreferenceInteger, Texts) {
  // Leading zeros do not mean octal, so "007" is 7. The limit is that of a signed 32-bit integer:
  // "$80000000" is 2147483648 and gives no value, where wrapping around would have made it
  // negative. Blanks may come only before the sign, so "12 " and "- 1" both fail. The smallest
  // value is spelled -2147483647 - 1 because 2147483648 by itself does not fit an int.
  const std::vector<std::pair<const char*, std::optional<int32_t>>> cases = {
      {"0", 0},
      {"42", 42},
      {"-17", -17},
      {"+5", 5},
      {"   12", 12},
      {"$10", 16},
      {"$ff", 255},
      {"x1F", 31},
      {"X1f", 31},
      {"0x400", 1024},
      {"0X400", 1024},
      {"-$10", -16},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"$80000000", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"abc", std::nullopt},
      {"12 ", std::nullopt},
      {"1.5", std::nullopt},
      {"12ab", std::nullopt},
      {"- 1", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ParsePreferenceInteger(QString::fromLatin1(text)), expected) << '"' << text << '"';
  }
}

// The store as the program opens it, with its folders pointed at temporary ones.
TEST(PreferenceStore, ANamedPipeInPlaceOfTheFileIsNeitherReadNorWritten) {
  // Separate folders stand in for the user's and the system-wide settings. QSettings falls back to
  // the system scope for keys the user scope lacks, so leaving that one alone would let the
  // machine's own files supply values.
  QTemporaryDir user, system;
  ASSERT_TRUE(user.isValid() && system.isValid());
  // QSettings::setPath acts on objects created afterwards, so this must run before the check and
  // before any store is opened. It is a lambda because it is needed a second time, once a refusal
  // has redirected the stores.
  auto pointAtTemporaryFolders = [&] {
    for (const QSettings::Format format :
         {QSettings::NativeFormat, QSettings::IniFormat, PreferenceFormat()}) {
      QSettings::setPath(format, QSettings::UserScope, user.path());
      QSettings::setPath(format, QSettings::SystemScope, system.path());
    }
  };
  pointAtTemporaryFolders();
  ASSERT_TRUE(QDir(user.path()).mkpath(QLatin1String(kPreferencesOrganization)));
  // The POSIX calls below take bytes, not a QString; encodeName gives the name in the encoding the
  // file system uses.
  const QByteArray pipe = QFile::encodeName(user.path() + "/Fennoway/Glyphorix.conf");
  ASSERT_EQ(::mkfifo(pipe.constData(), 0644), 0);

  // The check that ran by itself at start-up looked at the old paths. It has to be repeated now,
  // before the store is opened, since opening is what could block.
  EXPECT_FALSE(CheckPreferenceStore());
  // Opening a pipe for reading waits until some process opens it for writing. Loading therefore
  // runs on a thread of its own, so that the test can notice a hang and report it.
  auto load = std::async(std::launch::async, [] {
    const auto store = OpenPreferenceStore();
    TPreferences prefs;
    // A recognizable value that differs from the default, to show that loading from the redirected
    // store leaves the caller's values as they were.
    prefs.Directory = "/kept";
    LoadPreferences(*store, prefs);
    return prefs;
  });
  // A future from std::async waits for its thread when destroyed, so merely leaving the test here
  // would hang as well. Opening the pipe's writing end releases the reader, and closing it gives
  // the reader an end of file, after which the thread can be waited for.
  if (load.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ::close(::open(pipe.constData(), O_WRONLY | O_NONBLOCK));  // lets the blocked open go on
    load.wait();
    FAIL() << "opening the store blocked on a named pipe";
  }
  TPreferences defaults;
  defaults.Directory = "/kept";
  EXPECT_EQ(load.get(), defaults);
  {
    const auto store = OpenPreferenceStore();
    // One setting is changed so that there is something to save. The block ends before the checks
    // below, because destroying the store is the last moment at which it could write.
    TPreferences changed;
    changed.ShowTipsAtStartup = false;
    SavePreferences(*store, changed);
  }
  // A save that wrote a new file and renamed it into place would leave a regular file under this
  // name, so the type is checked and not just that the name exists.
  struct stat st {};
  ASSERT_EQ(::stat(pipe.constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // QDir::System is needed for the listing to include a pipe at all, and QDir::Hidden brings out
  // dot files. A single entry means that no lock or temporary file was left beside it.
  const QDir folder(user.path() + "/Fennoway");
  EXPECT_EQ(folder.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden),
            QStringList{"Glyphorix.conf"});

  // A regular file there is the store again.
  ASSERT_EQ(::unlink(pipe.constData()), 0);
  // The refusal pointed later stores at a place where nothing is read or written, so the paths
  // must be set again before the check can look here. With the pipe removed there is no file at
  // the path, which the check accepts too.
  pointAtTemporaryFolders();
  EXPECT_TRUE(CheckPreferenceStore());
}

// A settings file far larger than the program ever writes (tens of megabytes made start and exit
// take many seconds) is refused at start: said on standard error, the defaults apply, and the
// file is neither read nor written back at exit.
TEST(PreferenceStore, AnOversizedFileIsNeitherReadNorWritten) {
  QTemporaryDir user, system;
  ASSERT_TRUE(user.isValid() && system.isValid());
  auto pointAtTemporaryFolders = [&] {
    for (const QSettings::Format format :
         {QSettings::NativeFormat, QSettings::IniFormat, PreferenceFormat()}) {
      QSettings::setPath(format, QSettings::UserScope, user.path());
      QSettings::setPath(format, QSettings::SystemScope, system.path());
    }
  };
  pointAtTemporaryFolders();
  ASSERT_TRUE(QDir(user.path()).mkpath(QLatin1String(kPreferencesOrganization)));
  const QString path = user.path() + "/Fennoway/Glyphorix.conf";
  // ShowAtStartup=0 is there as a telltale: had any of the file been read, ShowTipsAtStartup would
  // load as false and the comparison with the defaults would fail.
  QByteArray text = "[Tips]\nShowAtStartup=0\n[Text]\nTextToClipboard=";
  // The filler alone is as long as the limit, so the 46 bytes before it and the newline after it
  // put the file 47 bytes over.
  text += QByteArray(kMaxPreferenceFileBytes, 'x') + "\n";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
  }
  const QDateTime written = QFileInfo(path).lastModified();

  // Only what is printed between these two calls is captured, so the check has to be the single
  // step between them.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(CheckPreferenceStore());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Glyphorix: the settings file \"" + path.toStdString() +
                      "\" is larger than 768 KB; the default settings are used and the file is "
                      "left as it is.\n");
  TPreferences prefs;
  // The store is a temporary that lives until the end of the statement, which is long enough for
  // the reference LoadPreferences takes.
  LoadPreferences(*OpenPreferenceStore(), prefs);
  EXPECT_EQ(prefs, TPreferences{});
  // Gives the save something to write. The store is destroyed at the end of the next statement, so
  // anything it meant to write would be in the file before the file is read below.
  prefs.Main.Width = 999;
  SavePreferences(*OpenPreferenceStore(), prefs);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Compared inside EXPECT_TRUE, so a failure does not print several hundred kilobytes twice.
  EXPECT_TRUE(file.readAll() == text);
  // Equal bytes could also come from writing the same content back; the unchanged time rules that
  // out.
  EXPECT_EQ(QFileInfo(path).lastModified(), written);

  // Brought back within the limit, it is the store again.
  ASSERT_TRUE(QFile::resize(path, 100));
  // As with the pipe, the redirection from the refusal stays in force until the paths are set
  // again. The 100 bytes that remain are far below the limit.
  pointAtTemporaryFolders();
  EXPECT_TRUE(CheckPreferenceStore());
}

TEST(WorkingFolder, OnlyAnExistingFolderIsMadeCurrent) {
  // The working folder belongs to the whole process and is also the default of
  // TPreferences::Directory, so it has to be put back for the tests that follow.
  const QString before = QDir::currentPath();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  EXPECT_FALSE(MakeWorkingFolder(folder.filePath("gone")));
  EXPECT_FALSE(MakeWorkingFolder(""));
  EXPECT_EQ(QDir::currentPath(), before);
  EXPECT_TRUE(MakeWorkingFolder(folder.path()));
  // The current path may come back with symbolic links resolved, as where the temporary folder is
  // itself reached through a link, so both sides are brought to canonical form.
  EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(folder.path()).canonicalPath());
  // Must come before the end of the scope, where QTemporaryDir deletes its folder; otherwise the
  // process would be left in a folder that no longer exists.
  QDir::setCurrent(before);
}

// The file a set of preferences makes and the sets that files of damaged values load as, both
// pinned to the exact bytes the program has always written: the store is read and written from
// field tables, and a row with the wrong key, kind or range shows here.
class PreferencesFileTest : public PreferencesTest {
 protected:
  // A value differing from the initial state in every field.
  static TPreferences Unusual() {
    TPreferences p;
    p.Main = {-20, 15, 1024, 700, true};
    p.Color = {10, 20, true};
    p.Tool = {-1, 0, true};
    p.Effects = {5, 6, true};
    p.Preview = {-7, 33, 812, 205, true, 3};
    p.CharsetOptions = {true, csvm2x1, true, true, 7, 6, 11, 12, 4, true, true, true, 13};
    p.ToolOptions = {12, 8, 5, 7, 4, 99, 19, 3, true, true, 2, true, true, 6, false, 5, 3};
    p.FilterIndex = {2, 2, 1, 2};
    p.EffectsOptions = {3, -270, 4, 1, 2, 99, 100};
    p.Options = {15, true, 2, false, false, true, false};
    p.ShowTipsAtStartup = false;
    p.Directory = "/tmp/else where";
    // The line break, quotes and semicolon all have a meaning in ini syntax, so this text
    // exercises quoting and escaping in the written file.
    p.TextToClipboard = "HELLO, C64\n\"second\" line; $ff";
    return p;
  }
  QByteArray SavedText(const TPreferences& prefs) {
    // Starts without a file, since saving over an old one would keep any keys the program does not
    // write itself, and the bytes would then depend on earlier steps.
    QFile::remove(Path);
    {
      auto store = Store();
      SavePreferences(*store, prefs);
    }
    // Read only after the block above has closed the store. If opening fails, the expectation
    // records it and the empty result makes the caller's comparison fail as well.
    QFile file(Path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  // Every key the program writes set to `text`, loaded over Unusual(), saved again.
  QByteArray ReloadedWithEveryValue(const QString& text) {
    // Saves the defaults just to learn the key names from the file, so a setting added to the
    // tables is covered here without a second list to maintain.
    SavedText(TPreferences{});
    const QStringList keys = Store()->allKeys();
    QFile::remove(Path);
    {
      auto store = Store();
      for (const QString& key : std::as_const(keys)) store->setValue(key, text);
    }
    // Loading over unusual values makes the outcomes distinguishable: a dropped value leaves the
    // unusual one in place, while a clamped or accepted one normally replaces it.
    TPreferences prefs = Unusual();
    {
      auto store = Store();
      LoadPreferences(*store, prefs);
    }
    return SavedText(prefs);
  }
  // The lines of `text` that the file of Unusual() does not hold, one per line.
  QByteArray ChangedLines(const QByteArray& text) {
    // Lines are compared whole and without regard to their section. Section headings and blank
    // lines occur in both files and so drop out, leaving the settings whose saved text changed. A
    // setting that loads as its unusual value is not listed, whether the text was dropped or
    // happened to give the same result.
    const QList<QByteArray> unusual = SavedText(Unusual()).split('\n');
    QByteArray changed;
    for (const QByteArray& line : text.split('\n'))
      if (!unusual.contains(line)) changed += line + '\n';
    return changed;
  }
};

TEST_F(PreferencesFileTest, AFullSetIsWrittenAsEver) {
  // The expected text also fixes the layout: sections and the keys within them are in alphabetical
  // order, and a key with a further level, such as Forms/Main/Left, is written as Main\Left under
  // [Forms]. Any change of spelling, order or quoting fails here.
  EXPECT_EQ(SavedText(Unusual()).toStdString(),
            "[CharsetOptions]\n"
            "BackgroundColor=6\n"
            "C64ColorRule=1\n"
            "D022=11\n"
            "D023=12\n"
            "D024=13\n"
            "Ecm=1\n"
            "Grid=1\n"
            "LineBasedColor=1\n"
            "Multicolor=1\n"
            "OverrideColor=1\n"
            "PaintColor=7\n"
            "ViewMode=2\n"
            "Zoom=4\n"
            "\n"
            "[Dialogs]\n"
            "Directory=/tmp/else where\n"
            "Export\\FilterIndex=2\n"
            "Import\\FilterIndex=1\n"
            "Open\\FilterIndex=2\n"
            "Save\\FilterIndex=2\n"
            "\n"
            "[Effects]\n"
            "ActivePage=3\n"
            "FreeRotate=-270\n"
            "InsertMode=4\n"
            "ScaleAxis=2\n"
            "ScaleDenom=100\n"
            "ScaleNum=99\n"
            "ScaleOrigin=1\n"
            "\n"
            "[Forms]\n"
            "Color\\Left=10\n"
            "Color\\Top=20\n"
            "Color\\Visible=1\n"
            "Effects\\Left=5\n"
            "Effects\\Top=6\n"
            "Effects\\Visible=1\n"
            "Main\\Height=700\n"
            "Main\\Left=-20\n"
            "Main\\Maximized=1\n"
            "Main\\Top=15\n"
            "Main\\Width=1024\n"
            "Preview\\Height=205\n"
            "Preview\\Left=-7\n"
            "Preview\\Scale=3\n"
            "Preview\\Top=33\n"
            "Preview\\Visible=1\n"
            "Preview\\Width=812\n"
            "Screen\\Grid=0\n"
            "Screen\\Height=464\n"
            "Screen\\Left=120\n"
            "Screen\\Top=120\n"
            "Screen\\Width=664\n"
            "Screen\\Zoom=2\n"
            "Tool\\Left=-1\n"
            "Tool\\Top=0\n"
            "Tool\\Visible=1\n"
            "\n"
            "[Options]\n"
            "Appearance=0\n"
            "CellNumbers=0\n"
            "ClearColor=15\n"
            "DitherOnPaste=1\n"
            "EllipseFromCorner=0\n"
            "HoverHighlight=0\n"
            "ImportBMPDither=0\n"
            "ImportBMPMulticolor=0\n"
            "QuickPaste=1\n"
            "SnapPasteToCells=0\n"
            "Wrap=2\n"
            "\n"
            "[Text]\n"
            "TextToClipboard=\"HELLO, C64\\n\\\"second\\\" line; $ff\"\n"
            "\n"
            "[Tips]\n"
            "ShowAtStartup=0\n"
            "\n"
            "[ToolOptions]\n"
            "BoxSize=3\n"
            "Circle=1\n"
            "EllipseSize=2\n"
            "FilledCircle=1\n"
            "FilledSquare=1\n"
            "FreeDrawSize=8\n"
            "FreeDrawStyle=5\n"
            "LineSize=7\n"
            "LineStyle=4\n"
            "PolygonClosed=0\n"
            "PolygonSize=6\n"
            "PushBrushSize=5\n"
            "PushBrushStyle=3\n"
            "Selected=12\n"
            "SprayPaintFlow=99\n"
            "SprayPaintSize=19\n"
            "Square=1\n");
}

TEST_F(PreferencesFileTest, DamagedValuesLoadAsEver) {
  // The same text goes into each setting, and what is listed shows how each kind treats it. With
  // "40000", BoxSize is clamped from 40000 to 8 and listed, PaintColor is dropped and stays 7, and
  // Wrap is clamped to 2, which Unusual() already holds, so neither of the last two appears. With
  // "0", Preview\Scale rises to 1 while Preview\Width is refused and keeps 812. With "junk", only
  // the two texts take the value, and FreeRotate falls to 0 in place of -270.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"-40000",
       "ViewMode=0\n"
       "Zoom=-40000\n"
       "Directory=-40000\n"
       "ActivePage=0\n"
       "FreeRotate=-360\n"
       "InsertMode=0\n"
       "ScaleAxis=0\n"
       "ScaleDenom=1\n"
       "ScaleNum=1\n"
       "ScaleOrigin=0\n"
       "Preview\\Scale=1\n"
       "Screen\\Grid=1\n"
       "Screen\\Zoom=1\n"
       "EllipseFromCorner=1\n"
       "HoverHighlight=1\n"
       "ImportBMPDither=1\n"
       "ImportBMPMulticolor=1\n"
       "SnapPasteToCells=1\n"
       "Wrap=0\n"
       "TextToClipboard=-40000\n"
       "ShowAtStartup=1\n"
       "BoxSize=1\n"
       "EllipseSize=1\n"
       "FreeDrawSize=1\n"
       "LineSize=1\n"
       "PolygonClosed=1\n"
       "PolygonSize=1\n"
       "PushBrushSize=1\n"
       "SprayPaintFlow=1\n"
       "SprayPaintSize=1\n"},
      {"40000",
       "ViewMode=3\n"
       "Zoom=40000\n"
       "Directory=40000\n"
       "ActivePage=4\n"
       "FreeRotate=360\n"
       "ScaleNum=100\n"
       "Screen\\Grid=1\n"
       "Screen\\Zoom=8\n"
       "Appearance=2\n"
       "CellNumbers=2\n"
       "EllipseFromCorner=1\n"
       "HoverHighlight=1\n"
       "ImportBMPDither=1\n"
       "ImportBMPMulticolor=1\n"
       "SnapPasteToCells=1\n"
       "TextToClipboard=40000\n"
       "ShowAtStartup=1\n"
       "BoxSize=8\n"
       "EllipseSize=8\n"
       "LineSize=8\n"
       "PolygonClosed=1\n"
       "PolygonSize=8\n"
       "PushBrushSize=8\n"
       "SprayPaintFlow=100\n"
       "SprayPaintSize=20\n"},
      {"0",
       "BackgroundColor=0\n"
       "C64ColorRule=0\n"
       "D022=0\n"
       "D023=0\n"
       "D024=0\n"
       "Ecm=0\n"
       "Grid=0\n"
       "LineBasedColor=0\n"
       "Multicolor=0\n"
       "OverrideColor=0\n"
       "PaintColor=0\n"
       "ViewMode=0\n"
       "Zoom=0\n"
       "Directory=0\n"
       "ActivePage=0\n"
       "FreeRotate=0\n"
       "InsertMode=0\n"
       "ScaleAxis=0\n"
       "ScaleDenom=1\n"
       "ScaleNum=1\n"
       "ScaleOrigin=0\n"
       "Color\\Left=0\n"
       "Color\\Top=0\n"
       "Color\\Visible=0\n"
       "Effects\\Left=0\n"
       "Effects\\Top=0\n"
       "Effects\\Visible=0\n"
       "Main\\Left=0\n"
       "Main\\Maximized=0\n"
       "Main\\Top=0\n"
       "Preview\\Left=0\n"
       "Preview\\Scale=1\n"
       "Preview\\Top=0\n"
       "Preview\\Visible=0\n"
       "Screen\\Left=0\n"
       "Screen\\Top=0\n"
       "Screen\\Zoom=1\n"
       "Tool\\Left=0\n"
       "Tool\\Visible=0\n"
       "ClearColor=0\n"
       "DitherOnPaste=0\n"
       "QuickPaste=0\n"
       "Wrap=0\n"
       "TextToClipboard=0\n"
       "BoxSize=1\n"
       "Circle=0\n"
       "EllipseSize=1\n"
       "FilledCircle=0\n"
       "FilledSquare=0\n"
       "FreeDrawSize=1\n"
       "FreeDrawStyle=0\n"
       "LineSize=1\n"
       "LineStyle=0\n"
       "PolygonSize=1\n"
       "PushBrushSize=1\n"
       "PushBrushStyle=0\n"
       "Selected=0\n"
       "SprayPaintFlow=1\n"
       "SprayPaintSize=1\n"
       "Square=0\n"},
      {"16",
       "ViewMode=3\n"
       "Zoom=16\n"
       "Directory=16\n"
       "ActivePage=4\n"
       "FreeRotate=16\n"
       "ScaleDenom=16\n"
       "ScaleNum=16\n"
       "Color\\Left=16\n"
       "Color\\Top=16\n"
       "Effects\\Left=16\n"
       "Effects\\Top=16\n"
       "Main\\Height=16\n"
       "Main\\Left=16\n"
       "Main\\Top=16\n"
       "Main\\Width=16\n"
       "Preview\\Height=16\n"
       "Preview\\Left=16\n"
       "Preview\\Top=16\n"
       "Preview\\Width=16\n"
       "Screen\\Grid=1\n"
       "Screen\\Height=16\n"
       "Screen\\Left=16\n"
       "Screen\\Top=16\n"
       "Screen\\Width=16\n"
       "Screen\\Zoom=8\n"
       "Tool\\Left=16\n"
       "Tool\\Top=16\n"
       "Appearance=2\n"
       "CellNumbers=2\n"
       "EllipseFromCorner=1\n"
       "HoverHighlight=1\n"
       "ImportBMPDither=1\n"
       "ImportBMPMulticolor=1\n"
       "SnapPasteToCells=1\n"
       "TextToClipboard=16\n"
       "ShowAtStartup=1\n"
       "BoxSize=8\n"
       "EllipseSize=8\n"
       "LineSize=8\n"
       "PolygonClosed=1\n"
       "PolygonSize=8\n"
       "PushBrushSize=8\n"
       "SprayPaintFlow=16\n"
       "SprayPaintSize=16\n"},
      {"junk",
       "Directory=junk\n"
       "FreeRotate=0\n"
       "TextToClipboard=junk\n"},
  };
  // Each round begins by removing the file, so the cases do not affect one another and their order
  // is free.
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(ChangedLines(ReloadedWithEveryValue(value)).toStdString(), expected) << value;
  }
}

}  // namespace
