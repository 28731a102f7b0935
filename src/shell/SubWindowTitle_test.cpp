// A document window's title bar keeps the file name of a long caption: the caption is cut in the
// middle to the room the bar has, the caption itself stays whole.
#include "shell/SubWindowTitle.h"

#include <QFontMetrics>

#include "shell/ShellFixture_test.h"

namespace {

TEST_F(ShellTest, ALongCaptionIsCutInTheMiddleOfTheTitleBarAndKeepsTheFileName) {
  TMDIChild* child = New();
  ASSERT_NE(child, nullptr);
  auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
  ASSERT_NE(sub, nullptr);
  sub->showNormal();
  const QString caption =
      "Imported from /home/someone/projects/c64/games/a-rather-long-folder-name/graphics/"
      "character-sets/level-three-font.bin";
  child->setWindowTitle(caption);
  for (int width : {420, 700, 3000}) {
    SCOPED_TRACE(width);
    sub->resize(width, 300);
    const QString shown = sub->windowTitle();
    EXPECT_EQ(child->windowTitle(), caption);  // the caption itself is whole
    EXPECT_EQ(shown, ShownTitle(sub, caption));
    if (shown == caption) continue;  // room for all of it
    EXPECT_TRUE(shown.startsWith("Imported from")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("level-three-font.bin")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
  }
  // Wide enough, it is shown whole; a short caption never changes.
  EXPECT_EQ(sub->windowTitle(), caption);
  sub->resize(420, 300);
  child->setWindowTitle("Untitled1");
  EXPECT_EQ(sub->windowTitle(), "Untitled1");
}

}  // namespace
