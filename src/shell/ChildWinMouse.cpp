// Mouse events of the charset grid, handed to the drawing tools (src/shell/tools/). A press
// takes the tool chosen in the tool window, one snapshot of its options and the colors window's
// slot; the moves of a drag go to the tool it was pressed with, since only that press recorded
// the undo step the drag paints under, and the release to the tool whose figure is pending. A
// pending paste placement takes every press and move. The tools reach this window through
// TChildToolHost only.
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <algorithm>

#include "shell/ChildToolHost.h"
#include "shell/ChildWin.h"
#include "shell/EditStep.h"
#include "shell/GridClipboard.h"
#include "shell/MainForm.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolSet.h"
#include "view/CharsetGrid.h"

void TMDIChild::InitTools() {
  Shapes = std::make_unique<TShapes>(Document());
  Tools = std::make_unique<TToolSet>();
  ToolHost = std::make_unique<TChildToolHost>(*this);
  // Moving the pointer is possible only where a real pointer exists and the window system lets
  // programs move it; elsewhere the event's point alone is held inside.
  const QString platform = QGuiApplication::platformName();
  if (platform != "offscreen" && platform != "minimal" && !platform.startsWith("wayland")) {
    MovePointer = [](QPoint global) { QCursor::setPos(global); };
  }
  connect(CharsetGrid(), &TC64CharsetGrid::OnViewChange, this, [this] {
    if (CursorConfined) ConfineCursor();
    TrackPointer(PointerAt);  // another pixel is under the pointer now
  });
  // Moves without a button are wanted all the time: the pointer panel, and a paste target that
  // follows the pointer.
  CharsetGrid()->setMouseTracking(true);
}

// The display pixel under the pointer and the view mode, as one number; -1 for none.
int TMDIChild::PointerKey() const {
  if (!PointerAt) return -1;
  const TC64CharsetGrid* grid = CharsetGrid();
  const QPoint at = *PointerAt;
  // ScreenToPixel truncates toward zero, so a point left of or above the control would name
  // pixel 0.
  if (at.x() < 0 || at.y() < 0 || at.x() >= grid->width() || at.y() >= grid->height()) return -1;
  const QPoint p = grid->ScreenToPixel(at);
  if (p.x() < 0 || p.y() < 0 || p.x() >= kDisplayWidth || p.y() >= kDisplayHeight) return -1;
  return (p.y() * kDisplayWidth + p.x()) * 4 + int(Document().ViewMode());
}

QString TMDIChild::PointerText() const {
  const int key = PointerKey();
  if (key < 0) return {};
  const int x = key / 4 % kDisplayWidth, y = key / 4 / kDisplayWidth;
  const int c = CharacterAtCell(Document().ViewMode(), x / 8, y / 8);
  return QString("%1, %2  $%3 (%4)")
      .arg(x)
      .arg(y)
      .arg(QString::number(c, 16).toUpper().rightJustified(2, QChar('0')))
      .arg(c);
}

void TMDIChild::TrackPointer(std::optional<QPoint> at) {
  PointerAt = at;
  ShowHoverCell();
  // Only the text of one panel: no repaint and no other status for a move.
  if (MainForm->ActiveChild() != this) return;
  const int key = PointerKey();
  if (key != FPointerTextKey) {
    FPointerText = PointerText();
    FPointerTextKey = key;
  }
  MainForm->ShowPointer(FPointerText);
}

TTool& TMDIChild::ToolFor(TToolId id) { return Tools->ForId(id); }
const TTool* TMDIChild::PendingTool() const { return Tools->Pending(); }
TPastePlacement& TMDIChild::PastePlacement() { return Tools->Paste; }

TToolId TMDIChild::CurrentTool() const {
  return MainForm->EnsureToolForm().CurrentTool();
}

uint8_t TMDIChild::CurrentColorSlot() const {
  return uint8_t(MainForm->EnsureColorForm().CurrentColorSlot());
}

void TMDIChild::CancelPendingOperation() {
  if (TTool* pending = Tools->Pending()) pending->Cancel(*ToolHost);
  ReleaseCursor();
}

void TMDIChild::CharsetGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                     int x, int y) {
  const TToolEvent event{{x, y}, button, PressButtons | button};
  PressButtons = {};
  if (PanPress(button, {x, y})) return;
  MouseDown = true;
  PointerPutAt.reset();
  CharsetGrid()->setFocus(Qt::MouseFocusReason);
  // One mouse step: the views hear of it once at its end. The edit step a tool opens in it ends
  // just before, also when the tool throws.
  TChangeScope scope(*this, TChangeScope::csStatusWhenDue);
  const std::unique_ptr<TChildToolHost, void (*)(TChildToolHost*)> endEdit(
      ToolHost.get(), [](TChildToolHost* host) { host->EndEdit(); });
  if (Tools->Paste.Pending()) {
    PressTool = nullptr;
    Tools->Paste.Press(*ToolHost, {}, event);
    return;
  }
  TToolContext context;
  // Alt picks a color with every tool, as the Pick tool does.
  context.Tool = modifiers & Qt::AltModifier ? kToolPick : CurrentTool();
  context.Options = MainForm->EnsureToolForm().Options();
  context.ColorSlot = CurrentColorSlot();
  context.EllipseFromCorner = MainForm->GlobalOptions().EllipseFromCorner;
  PressTool = &Tools->ForId(context.Tool);
  PressTool->Press(*ToolHost, context, event);
}

void TMDIChild::CharsetGridMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x,
                                     int y) {
  TrackPointer(QPoint(x, y));
  if (PanMove({x, y})) return;
  if (Tools->Paste.Pending()) {
    // The paste target follows the pointer whether or not a button is held; the document does
    // not change.
    Tools->Paste.Move(*ToolHost, {{x, y}, Qt::NoButton, buttons});
    return;
  }
  if (!MouseDown) {
    // A figure waiting between clicks follows the pointer.
    if (TTool* pending = Tools->Pending()) pending->Hover(*ToolHost, {{x, y}, Qt::NoButton, {}});
    return;
  }
  if (!PressTool) return;
  if (PointerPutAt && CharsetGrid()->mapToGlobal(QPoint(x, y)) == *PointerPutAt) {
    // The echo of the pointer put back: this point was handled with the move that went past
    // the edge.
    PointerPutAt.reset();
    return;
  }
  // A drag move paints under the press's undo step; it is a mouse step of its own for the views.
  TChangeScope scope(*this, TChangeScope::csStatusWhenDue);
  PressTool->Move(*ToolHost, {KeepPointerConfined(x, y), Qt::NoButton, buttons});
}

void TMDIChild::CharsetGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  if (PanRelease(button)) return;
  MouseDown = false;
  const QPoint at = KeepPointerConfined(x, y);
  {
    // A figure finished here records its own edit step, which ends with the release.
    TChangeScope scope(*this, TChangeScope::csStatusWhenDue);
    const std::unique_ptr<TChildToolHost, void (*)(TChildToolHost*)> endEdit(
        ToolHost.get(), [](TChildToolHost* host) { host->EndEdit(); });
    if (TTool* pending = Tools->Pending()) pending->Release(*ToolHost, {at, button, {}});
  }
  ReleaseCursor();
}

void TMDIChild::CharsetGridDblClick(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
  // The press that follows finishes a polygon; the other tools ignore it.
  Tools->ForId(CurrentTool()).DoubleClick();
}

// --- pointer confinement and scrolling at the edges ---

QRect TMDIChild::VisibleDisplayRect() const {
  const QPoint end =
      CharsetGrid()->PixelRectToScreenRect(QRect(kDisplayWidth - 1, kDisplayHeight - 1, 1, 1))
          .bottomRight();
  return QRect(QPoint(0, 0), QPoint(std::min(end.x(), CharsetGrid()->width() - 1),
                                    std::min(end.y(), CharsetGrid()->height() - 1)));
}

void TMDIChild::ConfineCursor() {
  const QRect local = VisibleDisplayRect();
  ConfineRect = QRect(CharsetGrid()->mapToGlobal(local.topLeft()), local.size());
  CursorConfined = true;
}

void TMDIChild::ReleaseCursor() {
  CursorConfined = false;
  ConfineRect = QRect();
  PointerPutAt.reset();
}

QPoint TMDIChild::KeepPointerConfined(int x, int y) {
  if (!CursorConfined) return {x, y};
  const QRect local = VisibleDisplayRect();
  const QPoint kept(std::clamp(x, local.left(), std::max(local.left(), local.right())),
                    std::clamp(y, local.top(), std::max(local.top(), local.bottom())));
  if (kept != QPoint(x, y) && MovePointer) {
    PointerPutAt = CharsetGrid()->mapToGlobal(kept);
    MovePointer(*PointerPutAt);
  }
  return kept;
}

void TMDIChild::AutoScroll(int x, int y) {
  const int h = x >= CharsetGrid()->width() - 1 ? 1 : x <= 0 ? -1 : 0;
  const int v = y >= CharsetGrid()->height() - 1 ? 1 : y <= 0 ? -1 : 0;
  if (h != 0 || v != 0) CharsetGrid()->ScrollBy(h, v);
}
