#include "shell/palettes/ColorForm.h"

#include <QtWidgets/qdrawutil.h>

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "document/C64Palette.h"
#include "shell/palettes/FloatingWindow.h"

namespace {

constexpr int kClientWidth = 214;
constexpr int kClientHeight = 129;
constexpr int kSwatchRowStep = 25;  // the $D024 row of ECM adds one
constexpr int kSwatchWidth = 35;
constexpr int kSwatchHeight = 18;
constexpr int kSelectorSize = 96;
constexpr int kBlinkMilliseconds = 350;
constexpr int kHighlightInset = 8;
// The material row sits under the group, which keeps its own size.
constexpr int kMaterialRowHeight = 26;

// A plain drawing area whose painting and mouse presses are handled by its owner.
class TPaintBox : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void(QPainter&)> OnPaint;
  std::function<void(QPoint)> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (OnPaint) OnPaint(p);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (OnMouseDown) OnMouseDown(event->position().toPoint());
  }
};

QColor ToQColor(uint8_t paletteIndex) {
  const TRgb c = PaletteColor(paletteIndex);
  return QColor(c.r, c.g, c.b);
}

}  // namespace

TColorForm::TColorForm(TPaletteHost& host, QWidget* parent)
    : QWidget(parent, kFloatingWindowFlags), FHost(host) {
  setObjectName("ColorForm");
  setWindowTitle("Colors");
  setFocusPolicy(Qt::StrongFocus);

  auto* group = new QGroupBox("Color", this);
  group->setObjectName("grpColor");

  // The swatches follow the widest caption with a gap, the selector follows the swatches: the
  // captions keep their room in whatever font the desktop uses. Where the font leaves room, the
  // window keeps its designed size; a wider one widens the window rather than overlap.
  static const char* const kNames[5] = {"pnlColorRam", "pnlD021", "pnlD022", "pnlD023",
                                        "pnlD024"};
  static const char* const kCaptions[5] = {"Color RAM", "$D021", "$D022", "$D023", "$D024"};
  for (int s = 0; s < 5; ++s) FLabels[s] = new QLabel(kCaptions[s], group);
  int captionWidth = 0;
  for (const QLabel* label : FLabels) {
    captionWidth = std::max(captionWidth, label->sizeHint().width());
  }
  // Inside the group's frame (the style's contents margins), a gap of kGap between the parts.
  constexpr int kGap = 4;
  const QMargins frame = group->contentsMargins();
  const int labelLeft = frame.left() + 3;
  const int swatchLeft = labelLeft + captionWidth + kGap;
  const int selectorLeft =
      std::max(kClientWidth - 4 - frame.right() - kSelectorSize, swatchLeft + kSwatchWidth + kGap);
  const int clientWidth = std::max(kClientWidth, selectorLeft + kSelectorSize + frame.right() + 4);
  setFixedSize(clientWidth, kClientHeight + kMaterialRowHeight);
  group->setGeometry(2, 0, clientWidth - 4, kClientHeight - 2);
  FGroup = group;
  FClientWidth = clientWidth;
  for (int s = 0; s < 5; ++s) {
    const int top = 22 + s * kSwatchRowStep;
    FLabels[s]->setGeometry(labelLeft, top, captionWidth, kSwatchHeight);
    auto* swatch = new TPaintBox(group);
    swatch->setObjectName(kNames[s]);
    swatch->setGeometry(swatchLeft, top, kSwatchWidth, kSwatchHeight);
    swatch->OnPaint = [this, swatch, s](QPainter& p) { PaintSwatch(p, swatch, s); };
    swatch->OnMouseDown = [this, s](QPoint) { SelectSlot(s); };
    FSwatches[s] = swatch;
  }

  // The kind a cell painted with the Color RAM value becomes under the C64 color RAM rule. The
  // rows and the selector fill the window, so it sits on the frame's top edge right above the
  // swatch it belongs to, cutting the edge as the group's own title does.
  FKindLabel = new QLabel("multicolor", group);
  FKindLabel->setObjectName("lblColorRamKind");
  FKindLabel->setAutoFillBackground(true);
  FKindLabel->setGeometry(swatchLeft, 2, FKindLabel->sizeHint().width(),
                          std::min(FKindLabel->sizeHint().height(), 22 - 2 - 1));
  FKindLabel->hide();

  auto* selector = new TPaintBox(group);
  selector->setObjectName("ColorSelector");
  selector->setGeometry(selectorLeft, std::max(20, frame.top()), kSelectorSize, kSelectorSize);
  selector->OnPaint = [this, selector](QPainter& p) { PaintSelector(p, selector); };
  selector->OnMouseDown = [this](QPoint pos) { ColorSelectorMouseDown(pos); };
  ColorSelector = selector;

  auto* materialLabel = FMaterialLabel = new QLabel("Material", this);
  FMaterialBox = new QSpinBox(this);
  FMaterialBox->setObjectName("spnMaterial");
  FMaterialBox->setRange(0, 15);
  FMaterialOf = new QLabel(this);
  FMaterialOf->setObjectName("lblMaterialOf");
  const int rowTop = kClientHeight;
  const int boxHeight = std::min(FMaterialBox->sizeHint().height(), kMaterialRowHeight - 4);
  materialLabel->setGeometry(labelLeft + 2, rowTop, captionWidth, boxHeight);
  FMaterialBox->setGeometry(swatchLeft + 2, rowTop, FMaterialBox->sizeHint().width(), boxHeight);
  FMaterialOf->setGeometry(FMaterialBox->geometry().right() + kGap, rowTop,
                           clientWidth - FMaterialBox->geometry().right() - 2 * kGap, boxHeight);
  connect(FMaterialBox, &QSpinBox::valueChanged, this, [this](int value) {
    const int c = FHost.FocusedCharacter();
    if (c >= 0) FHost.SetMaterial(c, uint8_t(value));
  });

  BlinkTimer = new QTimer(this);
  BlinkTimer->setObjectName("BlinkTimer");
  BlinkTimer->setInterval(kBlinkMilliseconds);
  connect(BlinkTimer, &QTimer::timeout, this, &TColorForm::BlinkTimerTimer);
  BlinkTimer->start();

  RefreshSwatches();
}

void TColorForm::SelectSlot(int s) {
  if (s == FSelectedSlot) return;
  const int allowed = FHost.ActiveEcm() ? 5 : FHost.ActiveMulticolor() ? 4 : 2;
  if (s >= 0 && s < allowed) {
    FSelectedSlot = s;
    RefreshSwatches();
  }
  FHighlight = FHost.GetSlotColor(CurrentColorSlot());
  ColorSelector->update();
  FHost.ResetUndoMerge();
}

void TColorForm::SetHighlight(uint8_t index) {
  if (index == FHighlight) return;
  FHighlight = index;
  ColorSelector->update();
}

void TColorForm::RefreshSwatches() {
  ShowMulticolorSwatches();
  // The $D024 row of ECM below the others: the group and the window grow by it (never while
  // painting), and the material row moves down under it.
  const int groupHeight = kClientHeight + (FHost.ActiveEcm() ? kSwatchRowStep : 0);
  const int height = groupHeight + kMaterialRowHeight;
  if (this->height() != height) {
    setFixedSize(FClientWidth, height);
    FGroup->setGeometry(2, 0, FClientWidth - 4, groupHeight - 2);
    for (QWidget* w : {static_cast<QWidget*>(FMaterialLabel), static_cast<QWidget*>(FMaterialBox),
                       static_cast<QWidget*>(FMaterialOf)})
      w->move(w->x(), groupHeight);
  }
  for (QWidget* swatch : FSwatches) swatch->update();
  ColorSelector->update();
  RefreshMaterial();
}

void TColorForm::RefreshMaterial() {
  const int c = FHost.FocusedCharacter();
  const QSignalBlocker quiet(FMaterialBox);  // showing a value is no change of it
  FMaterialBox->setEnabled(c >= 0);
  FMaterialBox->setValue(c >= 0 ? FHost.GetMaterial(c) : 0);
  const QString hex = QString::number(c, 16).rightJustified(2, '0').toUpper();
  FMaterialOf->setText(c >= 0 ? QString("of $%1 (%2)").arg(hex).arg(c) : QString());
}

void TColorForm::ShowMulticolorSwatches() {
  const bool ecm = FHost.ActiveEcm();
  // In ECM $D022 and $D023 are backgrounds, beside $D024.
  const bool multicolor = FHost.ActiveMulticolor() || ecm;
  for (int s = 2; s < 4; ++s) {
    FSwatches[s]->setVisible(multicolor);
    FLabels[s]->setVisible(multicolor);
  }
  FSwatches[4]->setVisible(ecm);
  FLabels[4]->setVisible(ecm);
  if (!ecm && FSelectedSlot == 4) FSelectedSlot = 0;  // the swatch went with the mode
  const bool kinds = FHost.ActiveMulticolor() && !ecm && FHost.ActiveC64ColorRule();
  if (kinds) {
    const QString kind = FHost.GetSlotColor(kWindowToColorSlot[0]) & 8 ? "multicolor" : "hi-res";
    if (FKindLabel->text() != kind) FKindLabel->setText(kind);
  }
  FKindLabel->setVisible(kinds);
}

void TColorForm::BlinkTimerTimer() {
  FBlinkPhase = !FBlinkPhase;
  FSwatches[FSelectedSlot]->update();
}

void TColorForm::ColorSelectorMouseDown(QPoint pos) {
  const int w = ColorSelector->width() / 4, h = ColorSelector->height() / 4;
  // Presses reach the selector only inside it, but a grabbed mouse can report the edge pixel.
  const int column = std::clamp(pos.x() / w, 0, 3), row = std::clamp(pos.y() / h, 0, 3);
  const auto index = uint8_t(row * 4 + column);
  SetHighlight(index);
  ColorSelector->update();
  FHost.SetSlotColor(CurrentColorSlot(), index);
  RefreshSwatches();
  FHost.ResetUndoMerge();
}

void TColorForm::keyPressEvent(QKeyEvent* event) {
  // The tool and colour shortcuts work here as in the document windows.
  const QString text = event->text();
  for (QChar c : text) FHost.DispatchKey(c);
  if (text.isEmpty()) QWidget::keyPressEvent(event);
}

void TColorForm::paintEvent(QPaintEvent*) {
  // Every repaint shows the active document's state; the swatches and the selector read their
  // colours from the host when they paint themselves.
  ShowMulticolorSwatches();
}

void TColorForm::PaintSwatch(QPainter& p, QWidget* swatch, int windowSlot) const {
  const QRect r = swatch->rect();
  p.fillRect(r, ToQColor(FHost.GetSlotColor(kWindowToColorSlot[windowSlot])));
  if (windowSlot != FSelectedSlot) {
    qDrawShadePanel(&p, r, swatch->palette(), false, 4);
    return;
  }
  // The selected swatch: a flat bevel, and a border line while the blink phase is on.
  const QColor face = swatch->palette().color(QPalette::Window);
  p.fillRect(r.left(), r.top(), r.width(), 2, face);
  p.fillRect(r.left(), r.bottom() - 1, r.width(), 2, face);
  p.fillRect(r.left(), r.top(), 2, r.height(), face);
  p.fillRect(r.right() - 1, r.top(), 2, r.height(), face);
  if (FBlinkPhase) {
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
}

void TColorForm::PaintSelector(QPainter& p, QWidget* selector) const {
  const int w = selector->width() / 4, h = selector->height() / 4;
  p.setPen(Qt::black);
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      const int index = i + 4 * j;
      const QRect cell(i * w, j * h, w, h);
      p.setBrush(ToQColor(uint8_t(index)));
      p.drawRect(cell.adjusted(0, 0, -1, -1));  // fill and 1-pixel frame inside the cell
      if (index == FHighlight) {
        // Black on every colour but black itself, where it would vanish.
        const QRect inset =
            cell.adjusted(kHighlightInset, kHighlightInset, -kHighlightInset, -kHighlightInset);
        p.fillRect(inset, index == 0 ? Qt::white : Qt::black);
      }
    }
  }
  p.setBrush(Qt::NoBrush);
  p.drawRect(selector->rect().adjusted(0, 0, -1, -1));
}
