// The screen window's pixel tools: the charset's Pen, Brush, Color Replacer, Spray Paint, Line,
// Flood Fill, Box, Filled Box, Ellipse, Filled Ellipse, Push Brush and Polygon, run by tool
// objects of their own (the same classes as the document window's) through TScreenToolHost,
// which paints on the document's screen. A press takes the Tools window's options and the Colors
// window's slot once, as the document window's does; the drag goes to the tool it was pressed
// with, the release to the tool whose figure is pending, and a move with no button held to a
// pending polygon (its rubber band).
#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

#include "shell/ChildWin.h"
#include "shell/EditStep.h"
#include "shell/MainForm.h"
#include "shell/ScreenToolHost.h"
#include "shell/ScreenWin.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolPictures.h"
#include "shell/tools/ToolSet.h"
#include "shell/tools/ToolTable.h"
#include "view/ScreenGrid.h"

namespace {

// The pixel tools in the window's tool order, each with the charset tool it runs.
constexpr struct {
  TScreenWindow::TTool Tool;
  TToolId Id;
} kPixelTools[] = {
    {TScreenWindow::stPen, kToolPen},
    {TScreenWindow::stBrush, kToolBrush},
    {TScreenWindow::stColorReplacer, kToolColorReplacer},
    {TScreenWindow::stSprayPaint, kToolSprayPaint},
    {TScreenWindow::stPixelLine, kToolLine},
    {TScreenWindow::stFloodFill, kToolFloodFill},
    {TScreenWindow::stBox, kToolBox},
    {TScreenWindow::stFilledBox, kToolFilledBox},
    {TScreenWindow::stEllipse, kToolEllipse},
    {TScreenWindow::stFilledEllipse, kToolFilledEllipse},
    {TScreenWindow::stPushBrush, kToolPushBrush},
    {TScreenWindow::stPolygon, kToolPolygon},
};

QIcon ToolIcon(const TToolRow& row) {
  QPixmap picture(25, 25);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  row.Icon(painter);
  return QIcon(picture);
}

}  // namespace

TToolId TScreenWindow::PixelTool(TTool tool) {
  for (const auto& t : kPixelTools)
    if (t.Tool == tool) return t.Id;
  return kToolArrow;
}

void TScreenWindow::AddPixelTools(QToolBar* bar) {
  bar->addSeparator();
  for (const auto& t : kPixelTools) {
    const TToolRow& row = ToolRow(t.Id);
    const QString name = QString::fromUtf8(row.Name);
    // The charset tool's picture and name: the cell tools beside them are words.
    QAction* a = bar->addAction(ToolIcon(row), name);
    a->setObjectName("screenPixelTool" + QString(name).remove(' '));
    a->setToolTip(name + " (pixels of the characters)");
    a->setCheckable(true);
    FTools->addAction(a);
    connect(a, &QAction::triggered, this, [this, tool = t.Tool] { SetTool(tool); });
  }
}

bool TScreenWindow::PixelFigurePending() const {
  return FPixelTools->Pending() != nullptr;
}

void TScreenWindow::CancelPixelFigure() {
  if (!FPixelTools->Pending()) return;
  TChangeScope scope(*Child);
  FPixelTools->Pending()->Cancel(*FPixelHost);
  // The rest of the drag paints nothing: its surface is gone with the figure.
  PixelPressTool = nullptr;
  FPixelHost->Done();
}

void TScreenWindow::PixelMouseDown(QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
                                   Qt::KeyboardModifiers modifiers) {
  const TToolId id = PixelTool(FTool);
  if (id == kToolArrow || !Child->Document().Screen || button == Qt::MiddleButton) return;
  // One mouse step: the views hear of it once at its end, after the edit step it opened.
  TChangeScope scope(*Child, TChangeScope::csStatusWhenDue);
  const std::unique_ptr<TScreenToolHost, void (*)(TScreenToolHost*)> endEdit(
      FPixelHost.get(), [](TScreenToolHost* host) { host->EndEdit(); });
  FPixelHost->Ready();
  TMainForm* main = Child->Main();
  TToolContext context;
  // Alt picks a color with every pixel tool, as in the charset window.
  context.Tool = modifiers & Qt::AltModifier ? kToolPick : id;
  context.Options = main->EnsureToolForm().Options();
  context.ColorSlot = uint8_t(main->EnsureColorForm().CurrentColorSlot());
  context.EllipseFromCorner = main->GlobalOptions().EllipseFromCorner;
  // A second button during a drag reaches the same object (a right click withdraws its figure).
  PixelPressTool = &FPixelTools->ForId(context.Tool);
  PixelPressTool->Press(*FPixelHost, context, {pos, button, held});
}

void TScreenWindow::PixelMouseMove(QPoint pos, Qt::MouseButtons buttons) {
  if (!PixelPressTool) return;
  if (buttons == Qt::NoButton && !FPixelTools->Pending()) return;
  // A drag move paints under the press's undo step; a mouse step of its own for the views.
  TChangeScope scope(*Child, TChangeScope::csStatusWhenDue);
  if (buttons == Qt::NoButton)
    PixelPressTool->Hover(*FPixelHost, {pos, Qt::NoButton, buttons});
  else
    PixelPressTool->Move(*FPixelHost, {pos, Qt::NoButton, buttons});
}

void TScreenWindow::PixelDoubleClick() {
  const TToolId id = PixelTool(FTool);
  if (id != kToolArrow) FPixelTools->ForId(id).DoubleClick();
}

void TScreenWindow::PixelMouseUp(QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
  if (!PixelPressTool) return;
  {
    // A figure finished here records its own edit step, which ends with the release.
    TChangeScope scope(*Child, TChangeScope::csStatusWhenDue);
    const std::unique_ptr<TScreenToolHost, void (*)(TScreenToolHost*)> endEdit(
        FPixelHost.get(), [](TScreenToolHost* host) { host->EndEdit(); });
    if (::TTool* pending = FPixelTools->Pending()) pending->Release(*FPixelHost, {pos, button, {}});
  }
  // The drag goes on while a button is held (the stroke's own, say, after the other went up).
  if (held != Qt::NoButton || FPixelTools->Pending()) return;
  PixelPressTool = nullptr;
  FPixelHost->Done();
}
