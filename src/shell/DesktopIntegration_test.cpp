/*
 * Checks the program icon and the informational command-line options, first by calling the
 * functions directly and then by starting the built program. The icon tests need the QApplication
 * and, for the windows, a main form whose CreateForms has run before SetGlyphorixIcons. The last
 * test runs the real executable in a process of its own, because only there can the display
 * variables be taken away.
 */
#include "shell/DesktopIntegration.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "shell/MainForm.h"
#include "shell/ScriptedPrompts.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/EffectsForm.h"
#include "shell/palettes/ToolForm.h"

namespace {

TEST(DesktopIntegration, IconComesFromTheProgramsResources) {
  const QIcon icon = GlyphorixIcon();
  EXPECT_EQ(icon.pixmap(48, 48).size(), QSize(48, 48));
  EXPECT_EQ(icon.pixmap(256, 256).size(), QSize(256, 256));
}

TEST(DesktopIntegration, EveryWindowOfItsOwnShowsTheIcon) {
  TScriptedPrompts prompts;
  TMainForm main(&prompts);
  main.CreateForms();
  SetGlyphorixIcons(main);
  EXPECT_FALSE(QApplication::windowIcon().pixmap(48, 48).isNull());
  for (QWidget* window :
       std::initializer_list<QWidget*>{&main, &main.EnsureToolForm(), &main.EnsureColorForm(),
                                       &main.EnsureEffectsForm()}) {
    // Copies of one QIcon share a cache key, so this shows that each window holds the
    // application's own icon.
    EXPECT_EQ(window->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey())
        << window->metaObject()->className();
  }
}

TEST(DesktopIntegration, InformationOptions) {
  struct Case {
    std::vector<std::string> arguments;
    const char* starts;  // nullptr: the program starts normally
  };
  const Case cases[] = {
      {{}, nullptr},
      {{"font.gcs"}, nullptr},
      {{"--help"}, "Usage: glyphorix"},
      {{"-h"}, "Usage: glyphorix"},
      {{"font.gcs", "--version"}, "glyphorix 0.35 Beta\n"},
      {{"--version", "--help"}, "glyphorix "},
      {{"--", "--help"}, nullptr},  // a file really named --help
      {{"--helpme"}, nullptr},
  };
  for (const Case& c : cases) {
    const auto text = CommandLineInformation(c.arguments);
    if (!c.starts) {
      // The message is evaluated only when the check fails, which is when there is a text to
      // dereference.
      EXPECT_FALSE(text.has_value()) << *text;
    } else {
      ASSERT_TRUE(text.has_value()) << c.starts;
      // rfind from position 0 can match only at the start, so 0 means the text has this prefix.
      EXPECT_EQ(text->rfind(c.starts, 0), 0u) << *text;
    }
  }
}

// The built program answers --help and --version with no display at all and opens no window.
TEST(DesktopIntegration, ProgramAnswersWithoutADisplay) {
  const QString program = QStringLiteral(GLYPHORIX_BIN_DIR "/glyphorix");
  if (!QFileInfo(program).isExecutable()) {
    GTEST_SKIP() << "glyphorix is not built in " GLYPHORIX_BIN_DIR;
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // QT_QPA_PLATFORM goes too: a value such as offscreen would let Qt start without a display and
  // hide a program that needs one.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  const std::pair<const char*, const char*> cases[] = {{"--help", "Usage: glyphorix"},
                                                       {"--version", "glyphorix 0.35 Beta"}};
  for (const auto& [option, starts] : cases) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, {option});
    // False when the program fails to start or is still running after 30 seconds, as it would be
    // with a window open.
    ASSERT_TRUE(process.waitForFinished(30000)) << option;
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << option;
    EXPECT_EQ(process.exitCode(), 0) << option;
    EXPECT_TRUE(process.readAllStandardOutput().startsWith(starts)) << option;
    EXPECT_EQ(process.readAllStandardError(), "") << option;
  }
}

}  // namespace
