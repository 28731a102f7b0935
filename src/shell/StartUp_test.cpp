#include "shell/StartUp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "shell/MainForm.h"
#include "shell/ScriptedPrompts.h"

namespace {

// How many pixels of the icon's 16-pixel picture are not transparent.
int InkIn(const QIcon& icon) {
  const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += qAlpha(image.pixel(x, y)) != 0;
  return ink;
}

TEST(StartUp, PreparingTwiceKeepsOneStyleAndDrawnToolbarArrows) {
  TFontConfigurationReader fonts;
  PrepareGlyphorixApplication(fonts);
  QStyle* const style = QApplication::style();
  PrepareGlyphorixApplication(fonts);  // the reader is done: waiting again returns at once
  EXPECT_EQ(QApplication::style(), style);
  EXPECT_EQ(QApplication::organizationName(), "Fennoway");
  EXPECT_EQ(QApplication::applicationName(), "Glyphorix");

  for (const auto which :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    const QIcon arrow = style->standardIcon(which);
    EXPECT_GT(InkIn(arrow), 8) << which;
    EXPECT_EQ(style->standardIcon(which).cacheKey(), arrow.cacheKey()) << "drawn once";
  }
  // Every other picture is still the platform style's.
  EXPECT_FALSE(style->standardIcon(QStyle::SP_MessageBoxWarning).isNull());
}

TEST(StartUp, TheMainWindowsToolbarShowsTheDrawnArrow) {
  TFontConfigurationReader fonts;
  PrepareGlyphorixApplication(fonts);
  TScriptedPrompts prompts;
  TMainForm main(&prompts);
  const QIcon arrow =
      QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  bool found = false;
  for (const QToolButton* button : main.StandardToolbar->findChildren<QToolButton*>()) {
    found = found || button->icon().cacheKey() == arrow.cacheKey();
  }
  EXPECT_TRUE(found);
}

TEST(StartUp, AFontReaderLeftUnwaitedStillEndsCleanly) {
  // Leaving the reader's scope without Wait() must wait rather than end the program.
  { TFontConfigurationReader fonts; }
  TFontConfigurationReader fonts;
  fonts.Wait();
  fonts.Wait();
  SUCCEED();
}

}  // namespace
