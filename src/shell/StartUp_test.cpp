/*
 * Checks what preparing the application leaves in place: its names, a single style, and the
 * toolbar arrows and shading which that style supplies. Style and palette belong to the whole
 * application and outlast a test, so the tests that need the style prepare it themselves and the
 * one that changes the palette puts it back. Icons are recognised by cache key, their pictures by
 * reading pixels.
 */
#include "shell/StartUp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "shell/MainForm.h"
#include "shell/ScriptedPrompts.h"
#include "shell/ToolbarIcons.h"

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
  PrepareGlyphorixApplication();
  QStyle* const style = QApplication::style();
  PrepareGlyphorixApplication();
  EXPECT_EQ(QApplication::style(), style);
  EXPECT_EQ(QApplication::organizationName(), "Fennoway");
  EXPECT_EQ(QApplication::applicationName(), "Glyphorix");
  EXPECT_EQ(QApplication::applicationDisplayName(), "Glyphorix");

  for (const auto which :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    const QIcon arrow = style->standardIcon(which);
    EXPECT_GT(InkIn(arrow), 8) << which;
    // Copies of one QIcon share a cache key, while two icons built separately have different ones,
    // so equal keys mean the second request drew nothing new.
    EXPECT_EQ(style->standardIcon(which).cacheKey(), arrow.cacheKey()) << "drawn once";
  }
  // Every other picture is still the platform style's.
  EXPECT_FALSE(style->standardIcon(QStyle::SP_MessageBoxWarning).isNull());
}

TEST(StartUp, TheArrowIsDrawnInTheTextColourSoItShowsOnADarkDesktop) {
  const QPalette before = QGuiApplication::palette();
  QPalette dark = before;
  dark.setColor(QPalette::ButtonText, Qt::white);
  QGuiApplication::setPalette(dark);
  const QImage image = ToolbarIcon(TToolbarIcon::MoreHorizontal)
                           .pixmap(16, 16)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
  // Put back before the checks, because a failing ASSERT leaves the test at once and would keep
  // the dark palette. The picture has to be rendered above, while white is still the text colour.
  QGuiApplication::setPalette(before);
  // Smoothed edges are only partly opaque, so the most opaque pixel stands for the line's colour.
  // White has a gray value of 255 and black 0, so 200 tells them apart.
  int strongest = 0;
  QRgb ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > strongest) {
        strongest = qAlpha(image.pixel(x, y));
        ink = image.pixel(x, y);
      }
  ASSERT_GT(strongest, 128);
  EXPECT_GT(qGray(ink), 200);
}

TEST(StartUp, TheMainWindowsToolbarShowsTheDrawnArrow) {
  PrepareGlyphorixApplication();
  TScriptedPrompts prompts;
  TMainForm main(&prompts);
  const QIcon arrow =
      QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  bool found = false;
  // The toolbar's extension button is a child Qt makes itself, with no accessor, so it is looked
  // for among all the tool buttons by its icon.
  for (const QToolButton* button : main.StandardToolbar()->findChildren<QToolButton*>()) {
    found = found || button->icon().cacheKey() == arrow.cacheKey();
  }
  EXPECT_TRUE(found);
}

TEST(StartUp, TheMainWindowsToolbarIsShadedAndEdgedByTheStyle) {
  PrepareGlyphorixApplication();
  TScriptedPrompts prompts;
  TMainForm main(&prompts);
  main.resize(600, 400);
  main.show();
  QToolBar* bar = main.StandardToolbar();
  const QImage picture = bar->grab().toImage();
  // With more than 4 rows, the top row and the third from the bottom, compared below, are
  // different rows above the two edge lines.
  ASSERT_GT(picture.height(), 4);
  const QColor window = bar->palette().window().color();
  const int x = picture.width() - 2;  // right of the buttons
  EXPECT_EQ(picture.pixel(x, picture.height() - 1), window.lighter(110).rgb());
  EXPECT_EQ(picture.pixel(x, picture.height() - 2), window.darker(115).rgb());
  // A shade lighter at the top than at the bottom.
  EXPECT_GT(QColor(picture.pixel(x, 0)).lightness(),
            QColor(picture.pixel(x, picture.height() - 3)).lightness());
}

}  // namespace
