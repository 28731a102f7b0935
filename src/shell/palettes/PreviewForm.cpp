#include "shell/palettes/PreviewForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "document/CharsetDocument.h"
#include "shell/palettes/FloatingWindow.h"
#include "view/CharsetGrid.h"

namespace {

const QRect kPicture(0, 0, kDisplayWidth, kDisplayHeight);

// Two rings just outside `inner`: white next to the picture, black around it, so the outline
// stands out against any color the picture has. Its own region, for repaints.
QRegion OutlineRegion(const QRect& inner) {
  if (inner.isEmpty()) return {};
  return QRegion(inner.adjusted(-2, -2, 2, 2)) - QRegion(inner);
}

void FillRing(QPainter& painter, const QRect& outer, const QColor& color) {
  painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), 1), color);
  painter.fillRect(QRect(outer.left(), outer.bottom(), outer.width(), 1), color);
  painter.fillRect(QRect(outer.left(), outer.top(), 1, outer.height()), color);
  painter.fillRect(QRect(outer.right(), outer.top(), 1, outer.height()), color);
}

}  // namespace

// The picture with its margin: paints the image, the outline over the margin and the
// neighbouring pixels, and passes left-button presses and drags on as scroll requests.
class TPreviewForm::TCanvas : public QWidget {
 public:
  explicit TCanvas(TPreviewForm& form) : FForm(form) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName("PreviewCanvas");
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    FForm.RenderPending();
    QPainter painter(this);
    const QRegion exposed = event->region();
    const QRect picture(kMargin, kMargin, kDisplayWidth * FForm.FScale,
                        kDisplayHeight * FForm.FScale);
    const bool shown = !FForm.FImage.isNull();
    const QRegion background = shown ? exposed - QRegion(picture) : exposed;
    for (const QRect& r : background) painter.fillRect(r, palette().window());
    if (shown) {
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      for (const QRect& r : exposed& QRegion(picture))
        painter.drawImage(r.topLeft(), FForm.FImage, r.translated(-kMargin, -kMargin));
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    const QRect outlined = FForm.PictureToCanvas(FForm.FOutlined);
    if (!outlined.isEmpty()) {
      FillRing(painter, outlined.adjusted(-1, -1, 1, 1), Qt::white);
      FillRing(painter, outlined.adjusted(-2, -2, 2, 2), Qt::black);
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) FForm.ScrollGridTo(event->position().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons() & Qt::LeftButton) FForm.ScrollGridTo(event->position().toPoint());
  }

 private:
  TPreviewForm& FForm;
};

TPreviewForm::TPreviewForm(QWidget* parent) : QWidget(parent, kFloatingWindowFlags) {
  setObjectName("PreviewForm");
  setWindowTitle("Preview");
  // The picture as the grid shows it without grid lines, one picture pixel a Scale square.
  FRenderer.SetGridStyle(gsNone);
  FRenderer.SetGridLineWidth(0);
  FRenderer.SetMajorGridLineWidth(0);
  FRenderer.SetBitsSize(kDisplayWidth, kDisplayHeight);
  FRenderer.SetPixelSize(FScale);
  FRenderer.SetViewOrigin(0, 0);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  auto* top = new QHBoxLayout;
  auto* label = new QLabel("&Scale", this);
  FScaleBox = new QComboBox(this);
  FScaleBox->setObjectName("cboScale");
  FScaleBox->addItems({"1:1", "2:1", "3:1"});
  label->setBuddy(FScaleBox);
  top->addWidget(label);
  top->addWidget(FScaleBox);
  top->addStretch(1);
  layout->addLayout(top);
  FCanvas = new TCanvas(*this);
  FScroll = new QScrollArea(this);
  FScroll->setWidget(FCanvas);
  FScroll->setAlignment(Qt::AlignCenter);
  FScroll->setFrameShape(QFrame::NoFrame);
  layout->addWidget(FScroll, 1);
  FCanvas->setFixedSize(kDisplayWidth * FScale + 2 * kMargin,
                        kDisplayHeight * FScale + 2 * kMargin);
  connect(FScaleBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    SetScale(index + kMinScale);
    GrowToShowThePicture();
  });
  // A size of its own from the start: a window Qt sizes only as it is shown would move its
  // client area against the place the preferences store.
  resize(kDefaultWidth, kDefaultHeight);
}

TPreviewForm::~TPreviewForm() {
  for (const QMetaObject::Connection& c : FConnections) disconnect(c);
}

QWidget* TPreviewForm::Canvas() const {
  return FCanvas;
}

void TPreviewForm::SetGrid(TC64CharsetGrid* grid) {
  if (grid == FGrid.data()) return;
  Follow(grid);
}

void TPreviewForm::Follow(TC64CharsetGrid* grid) {
  for (const QMetaObject::Connection& c : FConnections) disconnect(c);
  FConnections.clear();
  FGrid = grid;
  FPending = QRect();
  if (!grid) {
    FImage = QImage();
    FOutlined = QRect();
    FCanvas->update();
    return;
  }
  // The picture as the grid will show it next; then every later change of it.
  grid->ComputeDisplayColors();
  FConnections << connect(grid, &TC64CharsetGrid::OnPictureChange, this,
                          [this](TC64CharsetGrid*, const QRect& r) { PictureChanged(r); });
  // Scrolling fires OnViewChange; a zoom or a new size repaints the grid.
  FConnections << connect(grid, &TC64CharsetGrid::OnViewChange, this, [this] { ViewChanged(); });
  FConnections << connect(grid, &TC64PictureGrid::OnAfterPaint, this, [this] { ViewChanged(); });
  FConnections << connect(grid, &QObject::destroyed, this, [this] { Follow(nullptr); });
  CopyAll();
  FOutlined = VisiblePicture();
  FCanvas->update();
}

void TPreviewForm::SetScale(int scale) {
  scale = std::clamp(scale, kMinScale, kMaxScale);
  {
    const QSignalBlocker blocker(FScaleBox);
    FScaleBox->setCurrentIndex(scale - kMinScale);
  }
  if (scale == FScale) return;
  FScale = scale;
  FRenderer.SetPixelSize(scale);
  FCanvas->setFixedSize(kDisplayWidth * scale + 2 * kMargin, kDisplayHeight * scale + 2 * kMargin);
  FFullPending = true;
  FCanvas->update();
}

void TPreviewForm::GrowToShowThePicture() {
  // What the picture needs beyond what its scroll area shows now, the window growing by as much.
  const QSize viewport = FScroll->maximumViewportSize();
  QSize wanted = size() + (FCanvas->size() - viewport).expandedTo(QSize(0, 0));
  const QScreen* shown = screen();
  if (!shown) return;
  // The window frame's own part, known once the window has been shown.
  const QSize frame = frameGeometry().size() - size();
  const QRect area = shown->availableGeometry();
  wanted = wanted.boundedTo(area.size() - frame);
  if (wanted == size()) return;
  resize(wanted);
  // Kept wholly on the screen: moved left or up by as much as it grew past the area's edge.
  const QRect grown(pos(), wanted + frame);
  move(std::max(area.left(), std::min(grown.left(), area.right() + 1 - grown.width())),
       std::max(area.top(), std::min(grown.top(), area.bottom() + 1 - grown.height())));
}

void TPreviewForm::PictureChanged(const QRect& changed) {
  if (!FGrid) return;
  if (FGrid->Renderer().Multicolor() != FRenderer.Multicolor()) {
    CopyAll();
    return;
  }
  if (changed.isEmpty()) return;
  // Whole pairs: a multicolor or joined pixel counts by its first column only.
  QRect r(QPoint(changed.left() & ~1, changed.top()),
          QPoint(changed.right() | 1, changed.bottom()));
  r &= kPicture;
  if (r.isEmpty()) return;
  CopyPicture(r);
  FPending |= r;
  FCanvas->update(PictureToCanvas(r));
}

void TPreviewForm::CopyPicture(const QRect& r) {
  const TC64PictureRenderer& source = FGrid->Renderer();
  std::array<uint8_t, kDisplayWidth / 2> joined{};
  const int firstPair = r.left() / 2, pairs = r.right() / 2 - firstPair + 1;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) FRenderer.SetPixel(x, y, source.GetPixel(x, y));
    for (int i = 0; i < pairs; ++i) joined[size_t(i)] = source.PairJoined(firstPair + i, y);
    FRenderer.SetPairRun(y, firstPair, joined.data(), pairs);
  }
}

void TPreviewForm::CopyAll() {
  FRenderer.SetMulticolor(FGrid->Renderer().Multicolor());
  FRenderer.SetViewOrigin(0, 0);
  CopyPicture(kPicture);
  FFullPending = true;
  FPending = QRect();
  FCanvas->update();
}

void TPreviewForm::RenderPending() {
  if (!FGrid) return;
  const QSize size(kDisplayWidth * FScale, kDisplayHeight * FScale);
  if (FImage.size() != size) {
    FImage = QImage(size, QImage::Format_RGB32);
    FFullPending = true;
  }
  const TRenderTarget target{FImage.bits(), FImage.width(), FImage.height(), FImage.bytesPerLine(),
                             pfXrgb32};
  if (FFullPending) {
    FRenderer.Render(target);
    ++FStats.FullRenders;
    FStats.LastRendered = FImage.rect();
  } else if (!FPending.isEmpty()) {
    const QRect r = PictureToCanvas(FPending).translated(-kMargin, -kMargin);
    FRenderer.RenderRect(target, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    ++FStats.PartialRenders;
    FStats.LastRendered = r;
  }
  FFullPending = false;
  FPending = QRect();
  FRenderer.ClearRepaintState();
}

QRect TPreviewForm::PictureToCanvas(const QRect& picture) const {
  if (picture.isEmpty()) return {};
  return QRect(kMargin + picture.left() * FScale, kMargin + picture.top() * FScale,
               picture.width() * FScale, picture.height() * FScale);
}

QRect TPreviewForm::VisiblePicture() const {
  if (!FGrid || FGrid->width() <= 0 || FGrid->height() <= 0) return {};
  const QPoint first = FGrid->ScreenToPixel(QPoint(0, 0));
  const QPoint last = FGrid->ScreenToPixel(QPoint(FGrid->width() - 1, FGrid->height() - 1));
  return QRect(first, last) & kPicture;
}

void TPreviewForm::ViewChanged() {
  const QRect now = VisiblePicture();
  if (now == FOutlined) return;
  FCanvas->update(OutlineRegion(PictureToCanvas(FOutlined)) | OutlineRegion(PictureToCanvas(now)));
  FOutlined = now;
}

void TPreviewForm::ScrollGridTo(const QPoint& canvasPoint) {
  if (!FGrid) return;
  const int x = std::clamp((canvasPoint.x() - kMargin) / FScale, 0, kDisplayWidth - 1);
  const int y = std::clamp((canvasPoint.y() - kMargin) / FScale, 0, kDisplayHeight - 1);
  // The cell whose left edge puts the point in the middle of the view (rounded to the nearer
  // cell); the grid keeps it within what it can scroll to.
  const int ps = std::max(1, FGrid->PixelSize());
  const int wide = FGrid->width() / ps, high = FGrid->height() / ps;
  auto first = [](int at, int extent) {
    const int left = at - extent / 2;
    return left <= 0 ? 0 : (left + 4) / 8;
  };
  FGrid->ScrollTo(first(x, wide), first(y, high));
}

void TPreviewForm::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  for (QChar c : text) emit KeyTyped(c);
  if (text.isEmpty()) QWidget::keyPressEvent(event);
}
