#include "shell/SubWindowTitle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace {

// Watches the sub-window and its widget: the caption changes on the widget (and once the
// sub-window's title differs from it, the sub-window no longer copies it by itself), a resize or
// another font changes what fits.
class TTitleElider : public QObject {
 public:
  explicit TTitleElider(QMdiSubWindow* sub) : QObject(sub), Sub(sub) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::WindowTitleChange:
      case QEvent::Resize:
      case QEvent::FontChange:
      case QEvent::StyleChange:
        if (watched == Sub || watched == Sub->widget()) Update();
        break;
      default:
        break;
    }
    return false;
  }

  void Update() {
    const QWidget* widget = Sub->widget();
    if (!widget) return;
    const QString shown = ShownTitle(Sub, widget->windowTitle());
    // Setting it sends another title change, which then finds nothing to do.
    if (Sub->windowTitle() != shown) Sub->setWindowTitle(shown);
  }

 private:
  QMdiSubWindow* Sub;
};

}  // namespace

QString ShownTitle(const QMdiSubWindow* sub, const QString& caption) {
  // The label's room as the style lays out this title bar: its buttons and icon take the rest.
  QStyleOptionTitleBar option;
  option.initFrom(sub);
  option.text = caption;
  option.titleBarFlags = sub->windowFlags();
  option.titleBarState = int(sub->windowState());
  option.subControls = QStyle::SC_All;
  const int frame = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
  const int bar = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
  option.rect = QRect(frame, frame, sub->width() - 2 * frame, bar);
  const int room = sub->style()
                       ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, sub)
                       .width();
  if (room <= 0) return caption;
  return QFontMetrics(sub->font()).elidedText(caption, Qt::ElideMiddle, room);
}

void ElideTitleInTheMiddle(QMdiSubWindow* sub) {
  auto* elider = new TTitleElider(sub);
  sub->installEventFilter(elider);
  if (sub->widget()) sub->widget()->installEventFilter(elider);
  elider->Update();
}
