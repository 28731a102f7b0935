/*
 * Switches the whole application's palette between the desktop's, the style's standard one and a
 * dark one built here. ApplyAppearance records the choice in Applied and keeps the desktop's
 * palette before changing anything, so that apSystem can bring it back.
 */
#include "shell/Appearance.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <optional>

namespace {

TAppearance Applied = apSystem;

QPalette& DesktopPalette() {
  // The static is filled on the first call only, which must therefore come before any other
  // palette is set.
  static QPalette palette = QApplication::palette();
  return palette;
}

QPalette DarkPalette() {
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 32), text(230, 230, 230), dim(130, 130, 135);
  const QColor highlight(60, 110, 200);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, dim);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::Light, QColor(70, 70, 74));
  p.setColor(QPalette::Midlight, QColor(58, 58, 62));
  p.setColor(QPalette::Mid, QColor(38, 38, 40));
  p.setColor(QPalette::Dark, QColor(25, 25, 27));
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Highlight, highlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(110, 160, 240));
  // Setting a role without a group sets it for all groups, so the disabled colors have to come
  // after the lines above.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, dim);
  return p;
}

}  // namespace

void ApplyAppearance(TAppearance appearance) {
  DesktopPalette();  // kept before the first change
  // Applied starts as apSystem, so a first call with apSystem keeps the palette and ends here.
  if (appearance == Applied) return;
  Applied = appearance;
  switch (appearance) {
    case apLight:
      QApplication::setPalette(QApplication::style()->standardPalette());
      break;
    case apDark:
      QApplication::setPalette(DarkPalette());
      break;
    default:
      QApplication::setPalette(DesktopPalette());
      break;
  }
}

TAppearance CurrentAppearance() {
  return Applied;
}
