/*
 * Supplies a QIcon whose pictures come from a drawing function instead of stored pixmaps.
 * DrawnIcon wraps the function in an icon engine; Qt then asks the engine for a pixmap or has it
 * paint, and both ways end in pixmap(), which draws once for each size and mode and keeps the
 * result.
 */
#include "shell/palettes/DrawnIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <utility>
#include <vector>

namespace {

class TDrawnIconEngine : public QIconEngine {
 public:
  TDrawnIconEngine(int designSize, int maxSize, std::function<void(QPainter&)> draw)
      : FDesignSize(designSize), FMaxSize(maxSize), FDraw(std::move(draw)) {}

  // The copy starts with an empty cache and draws its pictures again when asked.
  QIconEngine* clone() const override {
    return new TDrawnIconEngine(FDesignSize, FMaxSize, FDraw);
  }
  bool isNull() override { return false; }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    // The result is a square that fits the request: with a maximum of 20, a request for 32 x 16 is
    // cut to 20 x 16 and gives 16 x 16.
    return QSize(FMaxSize, FMaxSize).scaled(size.boundedTo(QSize(FMaxSize, FMaxSize)),
                                            Qt::KeepAspectRatio);
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    return {QSize(FMaxSize, FMaxSize)};
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const QSize actual = actualSize(size, mode, state);
    if (actual.isEmpty()) return {};
    for (const TEntry& e : FCache) {
      // The state isn't compared, because the picture is the same for On and Off.
      if (e.Size == actual && e.Mode == mode) return e.Pixmap;
    }
    QPixmap pixmap;
    if (mode == QIcon::Normal || mode == QIcon::Active) {
      pixmap = QPixmap(actual);
      pixmap.fill(Qt::transparent);
      QPainter painter(&pixmap);
      painter.setRenderHint(QPainter::Antialiasing, true);
      painter.scale(qreal(actual.width()) / FDesignSize, qreal(actual.height()) / FDesignSize);
      FDraw(painter);
    } else {
      // Disabled and selected pictures are the style's variations of the normal one, as for an
      // icon made of pixmaps.
      pixmap = this->pixmap(actual, QIcon::Normal, state);
      QStyleOption option(0);
      option.palette = QGuiApplication::palette();
      if (QStyle* style = QApplication::style())
        pixmap = style->generatedIconPixmap(mode, pixmap, &option);
    }
    FCache.push_back({actual, mode, pixmap});
    return pixmap;
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The request is made in device pixels: a 16 x 16 rectangle at ratio 2 asks for 32 x 32,
    // which, if the maximum allows it, is shown as 16 x 16 again.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    picture.setDevicePixelRatio(ratio);
    const QSize shown = picture.size() / ratio;
    painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                      (rect.height() - shown.height()) / 2),
                              shown),
                        picture);
  }

 private:
  struct TEntry {
    QSize Size;
    QIcon::Mode Mode;
    QPixmap Pixmap;
  };
  int FDesignSize;
  int FMaxSize;
  std::function<void(QPainter&)> FDraw;
  std::vector<TEntry> FCache;
};

}  // namespace

QIcon DrawnIcon(int designSize, int maxSize, std::function<void(QPainter&)> draw) {
  // QIcon takes ownership of the engine.
  return QIcon(new TDrawnIconEngine(designSize, maxSize, std::move(draw)));
}
