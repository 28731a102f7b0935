#include "shell/GlyphorixStyle.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <array>

#include "shell/ToolbarIcons.h"

namespace {

// The platform's style with two changes, both for the cost of the main window's start and
// repaints: the toolbars' "more buttons" arrow is drawn (platform styles read it from an image
// file, and the first image file read makes Qt load every image format plugin, a cost each start
// would pay for an arrow that is rarely on screen), and the main window's toolbars are painted
// with filled rectangles (PaintHorizontalToolbar).
class TGlyphorixStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton) return FHorizontal;
    if (which == SP_ToolBarVerticalExtensionButton) return FVertical;
    // Every document window asks for its title bar's icons; made once, they are shared (Qt's
    // icons are copied by reference) instead of read again for each window that opens.
    if (option == nullptr && which >= SP_TitleBarMenuButton &&
        which <= SP_TitleBarContextHelpButton) {
      QIcon& cached = FTitleBarIcons[which - SP_TitleBarMenuButton];
      if (cached.isNull()) cached = QProxyStyle::standardIcon(which, option, widget);
      return cached;
    }
    return QProxyStyle::standardIcon(which, option, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    // Only toolbars docked in a main window have a background of their own.
    if (element == CE_ToolBar && (option->state & State_Horizontal) && widget &&
        qobject_cast<const QMainWindow*>(widget->parentWidget())) {
      PaintHorizontalToolbar(*option, *painter);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

 private:
  // A window-coloured band, a shade lighter at the top, over a light and a dark line that part
  // it from the documents below. Lines drawn with a pen would be stroked a pixel at a time and,
  // being translucent, handed out to Qt's painting threads in small pieces on every repaint;
  // rectangles fill whole rows.
  static void PaintHorizontalToolbar(const QStyleOption& option, QPainter& painter) {
    const QRect r = option.rect;
    const QColor window = option.palette.window().color();
    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    shade.setColorAt(0, window.lighter(104));
    shade.setColorAt(1, window);
    painter.fillRect(r, shade);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), window.lighter(110));
    painter.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 1), window.darker(115));
  }

  // Cheap to make: the pictures are drawn only when a toolbar first shows its arrow.
  const QIcon FHorizontal = ToolbarIcon(TToolbarIcon::MoreHorizontal);
  const QIcon FVertical = ToolbarIcon(TToolbarIcon::MoreVertical);
  mutable std::array<QIcon, SP_TitleBarContextHelpButton - SP_TitleBarMenuButton + 1>
      FTitleBarIcons;
};

}  // namespace

void UseGlyphorixStyle() {
  if (!dynamic_cast<TGlyphorixStyle*>(QApplication::style()))
    QApplication::setStyle(new TGlyphorixStyle);  // the application owns it
}
