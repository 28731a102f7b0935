// The preferences file's own reader and writer: what Qt's ini format writes reads the same, what
// this writes Qt reads the same, serialised objects are never read, and a file over the limit is
// neither read nor written back.
#include "shell/prefs/PreferenceIni.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "shell/prefs/Preferences.h"

namespace {

// The settings as text, so a failure shows them.
std::map<std::string, std::string> Texts(const QSettings::SettingsMap& settings) {
  std::map<std::string, std::string> texts;
  for (auto it = settings.cbegin(); it != settings.cend(); ++it)
    texts[it.key().toStdString()] = it.value().toString().toStdString();
  return texts;
}

class PreferenceIniTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Folder.isValid()); }
  QString Write(const QString& name, const QByteArray& text) {
    QFile file(Folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(text), text.size());
    return file.fileName();
  }
  QByteArray Read(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  QTemporaryDir Folder;
};

// Texts that need every kind of care in an ini file.
const std::vector<QString>& AwkwardTexts() {
  static const std::vector<QString> texts = {
      "",
      "plain",
      "  leading and trailing  ",
      "a;b",
      "a,b",
      "a=b",
      "say \"hi\"",
      "C:\\back\\slash\\",
      "@Variant(not one)",
      "@@two",
      "line\nbreak\r\ttab\v\f\a\b",
      QString(QChar(1)) + "a1",
      QString(QChar(0)) + "7f",
      QString(QChar(0x7f)) + "x",
      "h\u00e9llo w\u00f6rld \u00a0 \u20ac",
      QString::fromUtf8("\xf0\x9f\x98\x80 outside the BMP"),
      "/home/user/c64 sets",
      "#hash [bracket] %percent",
      "\"quoted\"",
  };
  return texts;
}

TEST_F(PreferenceIniTest, TextsAreReadAsQtWritesThemAndWrittenAsQtReadsThem) {
  const QStringList keys = {"Text/TextToClipboard", "Forms/Main/Left", "General/Key",
                            "Odd Key/with space", QString::fromUtf8("\xc3\x9cn\xc3\xaf/k\xd0\xbb")};
  int round = 0;
  for (const QString& text : AwkwardTexts()) {
    SCOPED_TRACE(text.toStdString());
    // A file name of its own each round: QSettings keeps what it read of a file and trusts it
    // while the file's size and time look the same, which a rewrite within a second can.
    ++round;
    const QString byQt = Folder.filePath(QString("qt-%1.ini").arg(round));
    {
      QSettings qt(byQt, QSettings::IniFormat);
      for (const QString& key : keys) qt.setValue(key, text);
    }
    const QSettings::SettingsMap read = ParsePreferenceIni(Read(byQt));
    for (const QString& key : keys)
      EXPECT_EQ(read.value(key).toString(), text) << key.toStdString();
    EXPECT_EQ(read.size(), keys.size());

    QSettings::SettingsMap mine;
    for (const QString& key : keys) mine.insert(key, text);
    const QString byUs = Write(QString("ours-%1.ini").arg(round), PreferenceIniText(mine));
    QSettings qt(byUs, QSettings::IniFormat);
    for (const QString& key : keys) {
      EXPECT_EQ(qt.value(key).typeId(), QMetaType::QString) << key.toStdString();
      EXPECT_EQ(qt.value(key).toString(), text) << key.toStdString();
    }
    EXPECT_EQ(qt.allKeys().size(), keys.size());
    EXPECT_EQ(ParsePreferenceIni(PreferenceIniText(mine)), mine);
  }
}

// Lone surrogates and every control character come back from this writer as they went in.
TEST_F(PreferenceIniTest, EveryCharacterSurvivesAWriteAndARead) {
  QString all;
  for (char16_t c = 0; c < 0x3000; ++c) all += QChar(c);
  all += QChar(0xdc00);
  all += QChar(0xd800);
  all += "e";
  QString reversed = all;
  std::reverse(reversed.begin(), reversed.end());  // every surrogate pair broken the other way
  const QSettings::SettingsMap settings{{"Text/All", all}, {"Text/Reversed", reversed}};
  EXPECT_EQ(ParsePreferenceIni(PreferenceIniText(settings)), settings);
}

// Whatever spells a serialised Qt object, or a list, is left out; its setting keeps its default.
TEST_F(PreferenceIniTest, OnlyTextIsRead) {
  const QSettings::SettingsMap read = ParsePreferenceIni(
      "[Tips]\n"
      "A=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xff)\n"
      "B=@ByteArray(12)\n"
      "C=@Rect(1 2 3 4)\n"
      "D=\"@Variant(\\0\\0\\0\\x7f)\"\n"
      "E=\\x40Variant(\\0)\n"
      "F=@Invalid()\n"
      "G=1, 2, 3\n"
      "H=@@kept\n"
      "I=  spaced ; a comment\n"
      "J=\"a;b\" ; a comment\n"
      "K=first \\\n"
      "  second\n"
      "; L=a comment line\n"
      "O=\"a\" b\n"
      "P=a\"b\"c  \n"
      "[%General]\n"
      "M=a group called General\n"
      "[General]\n"
      "N=no group\n");
  const QSettings::SettingsMap expected = {{"Tips/H", "@kept"},
                                           {"Tips/I", "spaced"},
                                           {"Tips/J", "a;b"},
                                           {"Tips/K", "first   second"},
                                           {"Tips/O", "ab"},
                                           {"Tips/P", "abc  "},
                                           {"General/M", "a group called General"},
                                           {"N", "no group"}};
  EXPECT_EQ(Texts(read), Texts(expected));
}

// The largest single request made of malloc, realloc or calloc while Watching is set, failed
// ones included: a request of gigabytes that the system refuses leaves no other trace.
std::atomic<bool> Watching{false};
std::atomic<size_t> LargestRequest{0};

void NoteRequest(size_t bytes) {
  if (!Watching) return;
  size_t seen = LargestRequest;
  while (bytes > seen && !LargestRequest.compare_exchange_weak(seen, bytes)) {
  }
}

}  // namespace

// This test program's own allocator entry points, passed on to glibc's, so the requests that
// Qt makes are seen too.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_realloc(void*, size_t);
void* __libc_calloc(size_t, size_t);
void* malloc(size_t bytes) {
  NoteRequest(bytes);
  return __libc_malloc(bytes);
}
void* realloc(void* block, size_t bytes) {
  NoteRequest(bytes);
  return __libc_realloc(block, bytes);
}
void* calloc(size_t count, size_t size) {
  NoteRequest(count * size);
  return __libc_calloc(count, size);
}
}

namespace {

// A file of the kind a fuzzer found: values whose serialised lists claim thousands of millions of
// entries. Qt's own reader asks for room for them all (44.8 GB for the second) before reading one;
// here each is a value left out, and nothing large is asked for.
const char kHugeVariant[] =
    "[Forms]\nMain\\Left=100\n[Tips]\n"
    "ShowAtStartup=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xff)\n"
    "[Options]\nWrap=@Variant(\\0\\0\\0\\t\\x53\\x80\\0\\0\\0\\0\\0\\x2)\n";

TEST_F(PreferenceIniTest, ASerialisedObjectWithAHugeLengthIsNeverRead) {
  const QString path = Write("huge.ini", kHugeVariant);
  TPreferences prefs;
  LargestRequest = 0;
  Watching = true;
  {
    const auto store = OpenPreferenceFile(path);
    LoadPreferences(*store, prefs);
  }
  Watching = false;
  EXPECT_LT(LargestRequest, size_t{16} << 20);
  TPreferences expected;
  expected.Main.Left = 100;
  EXPECT_EQ(prefs, expected);
}

// A file over the limit reads as no file, and the store that found it writes nothing back.
TEST_F(PreferenceIniTest, AFileOverTheLimitIsNeitherReadNorWritten) {
  QByteArray text = "[Tips]\nShowAtStartup=0\n[Text]\nTextToClipboard=";
  const QByteArray fits = text + QByteArray(kMaxPreferenceFileBytes - text.size() - 1, 'x') + "\n";
  ASSERT_EQ(fits.size(), kMaxPreferenceFileBytes);
  {
    const auto store = OpenPreferenceFile(Write("fits.conf", fits));
    EXPECT_EQ(store->status(), QSettings::NoError);
    EXPECT_EQ(store->value("Tips/ShowAtStartup").toString(), "0");
  }
  const QByteArray over = fits + "\n";
  const QString path = Write("over.conf", over);
  {
    const auto store = OpenPreferenceFile(path);
    EXPECT_EQ(store->status(), QSettings::FormatError);
    EXPECT_FALSE(store->contains("Tips/ShowAtStartup"));
    TPreferences prefs;
    LoadPreferences(*store, prefs);
    EXPECT_EQ(prefs, TPreferences{});
    prefs.ShowTipsAtStartup = false;
    SavePreferences(*store, prefs);
  }
  EXPECT_EQ(Read(path), over);
}

}  // namespace
