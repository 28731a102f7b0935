#pragma once
// TMDIChild: the window of one open character set inside the main window. It owns the document's
// session (the document, its undo history and file, TCharsetSession), hosts the charset grid that
// shows the document, owns the document's attributes (linked to the main window's defaults),
// contributes the Edit, View and Charset menus while it is the
// active document, turns keys and the wheel into focus moves, selections and zoom steps, and asks
// before unsaved work is closed. Which file holds which part: src/shell/README.md.

#include <QKeySequence>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "document/CharsetAttributes.h"
#include "document/CharsetDocument.h"
#include "editing/ActionBuffer.h"
#include "editing/Painting.h"
#include "editing/Shapes.h"
#include "shell/CharsetSession.h"
#include "shell/CommandTable.h"
#include "shell/tools/ToolIds.h"

class QAction;
class QActionGroup;
class QMenu;
class QScrollBar;
class TC64CharsetGrid;
class TCharsetDocument;
class TMainForm;
class TChildToolHost;
struct TEffectRequest;
class TPastePlacement;
class TTool;
class TToolSet;
class TScreenWindow;

class TMDIChild : public QWidget {
  Q_OBJECT

 public:
  explicit TMDIChild(TMainForm* mainForm, QWidget* parent = nullptr);
  ~TMDIChild() override;
  TMainForm* Main() const { return MainForm; }

  TCharsetDocument& Document() { return FSession->Document(); }
  const TCharsetDocument& Document() const { return FSession->Document(); }

  // Creates Attributes as a linked copy of defaults and applies every value to the grid. Does not
  // mark the document modified.
  void ApplyAttributes(TCharsetAttributes& defaults);
  // The setters apply a value to the grid and Attributes. They do not mark the document modified;
  // the user's commands do that (UserSet...), loading and applying attributes do not.
  void SetZoom(int value);
  void SetViewMode(TCharsetViewMode mode);
  void SetMulticolor(bool value);
  void SetC64ColorRule(bool value);
  // Extended color mode (ChildWinEcm.cpp): turning it on turns multicolor off, and back.
  void SetEcm(bool value);
  void SetLineBasedColor(bool value);
  void SetOverrideColor(bool value);
  void SetGrid(bool value);
  void SetSlotColor(int slot, uint8_t color);
  // The same, as the user's own change: what the native file stores (slot colors, the two flags,
  // the view mode) marks the document modified when it really changed.
  void UserSetViewMode(TCharsetViewMode mode);
  void UserSetMulticolor(bool value);
  // The C64 color RAM rule as the user's change is also an undo step: it changes what every
  // cell shows, and the undo snapshots keep it.
  void UserSetC64ColorRule(bool value);
  // ECM as the user's change: an undo step of its own, as the rule is.
  void UserSetEcm(bool value);
  void UserSetLineBasedColor(bool value);
  // A character's material (0..15) as an undo step; changes of one character in a row are one
  // step (the spin box's arrows), another character begins a new one.
  void UserSetMaterial(int character, uint8_t material);
  // One edit of the tiles (editing/TileEdits.h) as its own undo step, when `edit` changes them.
  bool EditTiles(const std::function<bool(TSharedTileSet&)>& edit);
  void UserSetSlotColor(int slot, uint8_t color);
  void RemapTo(TCharsetViewMode target);
  // The clipboard commands of the Edit menu (ChildWinClipboard.cpp). Paste places the content at
  // once with Quick Paste on, else starts the placement; BeginMix starts one in mode 1..3 (Over,
  // Under, XOR).
  void actionCutExecute();
  void actionCopyExecute();
  void actionCopyTextExecute();
  void actionPasteExecute();
  void BeginMix(int mode);
  void BeginOver();
  void BeginUnder();
  void BeginXOR();

  // What the document stores is read from the document: it is the one truth for its flags and
  // colors. The attribute record only carries them up to the defaults for the next new document.
  uint8_t GetSlotColor(int slot) const { return Document().SlotColor(slot); }
  bool Multicolor() const { return Document().Multicolor; }
  bool C64ColorRule() const { return Document().C64ColorRule; }
  bool Ecm() const { return Document().Settings().Ecm; }
  TCharsetViewMode ViewMode() const { return Document().ViewMode(); }
  bool LineBasedColor() const { return Document().LineBasedColor; }
  bool OverrideColor() const { return Document().OverrideColor; }
  int Zoom() const;
  bool Grid() const;

  // The document as a file: name, load, save, imports, effects.
  TCharsetSession& Session() { return *FSession; }
  const TCharsetSession& Session() const { return *FSession; }
  // One effect of the effects window on the working area, as one undo step.
  void ApplyEffect(const TEffectRequest& request);
  // After a load or import replaced the data: the view and the attributes follow the document.
  void ShowReplacedDocument();
  // After a load or import replaced the data: takes flags and colors back from the grid.
  void SyncFromGrid();
  void RecordUndo(TUndoAction actionId);
  void ResetUndoMerge();
  // The Pick tool and Alt + click on any view of the document's characters (ChildWinHabits.cpp):
  // the color source that surface pixel shows, in its cell's kind, becomes the Colors window's
  // choice; the cell's own color (a screen cell's on a screen) also becomes the paint color.
  void PickColorSourceOn(const TPaintSurface& surface, QPoint pixel);
  // Withdraws a pending paste placement or unfinished figure.
  void CancelPendingOperation();
  // Status panel 1: the focused character's number and letter, or "".
  QString FocusText() const;
  // Status panel 7: the display pixel under the pointer and the character the view mode shows
  // there ("12, 3  $41 (65)"), or "" while the pointer is not over the picture.
  QString PointerText() const;
  // The close prompt; leaves canClose false when the user cancels.
  void AskToSave(bool& canClose);
  // Recomputes the states of this window's commands.
  void ActionListUpdate();
  void Undo();
  void Redo();
  void SelectAll();
  void DeleteArea();

  // The grid that shows the document, and the document's undo history (the session's).
  TC64CharsetGrid* CharsetGrid() const { return FCharsetGrid; }
  TActionBuffer& UndoBuffer() { return FSession->UndoBuffer(); }
  const TActionBuffer& UndoBuffer() const { return FSession->UndoBuffer(); }
  // A grid button is held (commands that would change the document wait for its release).
  bool IsMouseDown() const { return MouseDown; }
  // The pointer is held inside ConfinedTo() (global screen coordinates) during a drag.
  bool IsCursorConfined() const { return CursorConfined; }
  QRect ConfinedTo() const { return ConfineRect; }
  // How the pointer is put back inside while confined (QCursor::setPos where the window system
  // allows it); the window system answers with a move event there. Tests replace it.
  void SetPointerMover(std::function<void(QPoint global)> mover) { MovePointer = std::move(mover); }

  // The drawing tools (src/shell/tools/), and the one whose figure or paste placement is
  // pending, if any.
  TTool& ToolFor(TToolId id);
  const TTool* PendingTool() const;
  TPastePlacement& PastePlacement();

  // Holds the pointer inside the grid's visible display area (ConfineRect) and sets
  // CursorConfined; ReleaseCursor lifts it. AutoScroll scrolls one cell toward the control edge
  // that control point (x, y) touches.
  void ConfineCursor();
  void ReleaseCursor();
  void AutoScroll(int x, int y);

  // --- menus and commands, merged into the main window's menu bar while active ---
  // The command table (ChildWinActions.cpp). The frame makes one set of actions and menus of it
  // and runs them against the active document window (TMainForm::DocumentCommands).
  using TCommand = TCommandRow<TMDIChild>;
  static std::span<const TCommand> Commands();
  // Edit, View and Charset, in that order.
  QList<QMenu*> MergedMenus() const;
  // A command of the document windows by its name ("actionUndo", ...); nullptr for an unknown
  // name. It acts on the active document window; ActionListUpdate shows this one's states.
  QAction* Action(std::string_view name) const;
  QAction* ZoomItem(int zoom) const;
  QAction* ViewModeItem(int mode) const;
  QAction* RemapItem(int mode) const;
  // The caption and keys of every command of the table that has keys (for the list of keys).
  static QList<TCommandKeys> CommandKeys();

  // The options dialog's marks over the picture (the hover frame, the character numbers), as
  // the main window's options have them now.
  void ApplyViewOptions();

  // The window became or stopped being the active document (the main window calls these).
  void Activated();
  void Deactivated();
  // The window of the document's screen, made (with a new 40 x 25 screen as an undo step when
  // the document has none) and shown on the first call, raised on the next.
  TScreenWindow* ShowScreenWindow();
  TScreenWindow* ScreenWindow() const { return FScreenWindow; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<TCharsetSession> FSession;  // first: the grid shows its document
  TScreenWindow* FScreenWindow = nullptr;      // a child widget: it goes with this window
  TC64CharsetGrid* FCharsetGrid = nullptr;
  QWidget* pnlGrid = nullptr;
  QScrollBar* ScrollerH = nullptr;
  QScrollBar* ScrollerV = nullptr;
  std::unique_ptr<TCharsetAttributes> Attributes;
  bool MouseDown = false;
  bool CursorConfined = false;
  QRect ConfineRect;  // global screen rectangle the pointer is held in while confined
  // Where the confinement last put the pointer back (global), until the move event the window
  // system makes of that comes in: it is no move of the user's and is passed over, or every move
  // beyond the edge would be handled twice (and scroll twice).
  std::optional<QPoint> PointerPutAt;
  // The pointer's control point while it is over the grid (the grid tracks the mouse all the
  // time), none after it left. Panel 7 follows it while this is the active window.
  std::optional<QPoint> PointerAt;
  // The pointer panel's text for the display pixel it names (PointerKey): most moves stay inside
  // one display pixel, and the text is made again only when another is under the pointer.
  int PointerKey() const;
  int FPointerTextKey = -2;
  QString FPointerText;
  void TrackPointer(std::optional<QPoint> at);
  // The hover frame round the display cell under PointerAt, while the option is on.
  void ShowHoverCell();
  // Puts the pointer at a global point, where the window system lets a program move it; the
  // window system answers with a move event there. Tests replace it.
  std::function<void(QPoint global)> MovePointer;

  // A remap moves the characters so the display stays as it was in the new view mode; its undo
  // and redo must switch the view mode back as well, or the restored characters would show
  // rearranged. The mode a remap started from, by the undo slot holding its before-state.
  std::array<TCharsetViewMode, kSnapshotSlots + 1> RemapSourceModes{};
  int LastMaterialCharacter = -1;  // the character of the last material step
  // What the command table's rows run and ask.
  bool CanUndo() const;
  bool CanRedo() const;
  bool ClipboardHasCharset() const;
  bool CanZoomIn() const;
  bool CanZoomOut() const;
  void ZoomIn();
  void ZoomOut();
  // One zoom step (direction +1 in, -1 out) that keeps the picture pixel under control point
  // `anchor` where it is, as far as the view can scroll (ChildWinHabits.cpp).
  void ZoomStepAt(int direction, QPoint anchor);
  // Where the zoom keys zoom around: the focus block's (or selection's) centre while it shows,
  // else the middle of the grid.
  QPoint KeyZoomAnchor() const;
  void ToggleGrid();
  void ToggleMulticolor();
  void ToggleC64ColorRule();
  void ToggleEcm();
  // After undo or redo: the snapshot may have brought another mode back.
  void SyncModeFromDocument();
  void ToggleLineBasedColor();
  void ToggleOverrideColor();
  // Each character's color from or to a color file, one byte per character.
  void ImportColors();
  void ExportColors();
  // Remove Duplicate Characters, for a document with a screen (ChildWinScreen.cpp).
  void RemoveDuplicates();
  bool HasScreen() const;
  void ConnectGrid();
  // Keyboard and wheel (ChildWinKeys.cpp).
  bool HandleKeyDown(QKeyEvent* event);
  // The plain wheel (Ctrl + wheel too) zooms one step an event around the pointer at control
  // point `at`; Shift + wheel scrolls one cell row a notch, Shift + Ctrl + wheel one cell column
  // (WheelScroll keeps what a fine-grained wheel sends below a notch).
  void HandleWheel(int delta, Qt::KeyboardModifiers modifiers, QPoint at = {});
  int WheelScroll = 0;
  // Grid mouse events (ChildWinMouse.cpp), handed to the drawing tools.
  void CharsetGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
  void CharsetGridMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                            int y);
  void CharsetGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
  void CharsetGridDblClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
  void InitTools();
  // PickColorSourceOn on the charset's own display.
  void PickColorSourceAt(QPoint pixel);
  // Panning (ChildWinHabits.cpp): while Space is held, or with the middle button, a drag scrolls
  // the view in whole cells and reaches no tool; the pointer shows a hand meanwhile. Each returns
  // true when it took the event.
  bool PanPress(Qt::MouseButton button, QPoint at);
  bool PanMove(QPoint at);
  bool PanRelease(Qt::MouseButton button);
  bool PanKey(const QKeyEvent* event);
  void ShowPanCursor();
  bool SpaceHeld = false;
  std::optional<QPoint> PanFrom;  // the control point the pan drag started at
  QPoint PanFirstCell;            // the first column and row shown when it started
  Qt::MouseButton PanButton = Qt::NoButton;
  // The control rectangle the pointer is held in while confined; the point of a move or release
  // brought into it (and the pointer put back there) while CursorConfined.
  QRect VisibleDisplayRect() const;
  QPoint KeepPointerConfined(int x, int y);
  TToolId CurrentTool() const;
  uint8_t CurrentColorSlot() const;
  // Runs a command or a mouse step as the frame's RunCommand does (what it throws is shown in one
  // message box), called straight rather than through a std::function: every move of a drag
  // comes this way.
  template <class F>
  void RunCommand(F&& command) {
    try {
      command();
    } catch (const std::exception& e) {
      ShowCommandError(e);
    }
  }
  void ShowCommandError(const std::exception& error);

  TMainForm* MainForm;
  std::unique_ptr<TShapes> Shapes;
  TSprayRandom SprayRandom;
  Qt::MouseButtons PressButtons;  // all buttons held at the press being handled
  std::unique_ptr<TToolSet> Tools;
  std::unique_ptr<TChildToolHost> ToolHost;
  // The tool the held button was pressed with (nullptr: the press placed or withdrew a paste).
  // The drag continues that tool even when another is chosen meanwhile (by key): only its press
  // recorded the undo step the drag's painting belongs to.
  TTool* PressTool = nullptr;

 public:
  // A change scope (EditStep.h) is open: what changes now is told when the outermost ends.
  bool ChangeScopeOpen() const { return ChangeDepth > 0; }

 private:
  // Before an Undo or Redo: false while a button is held over the screen window; else its
  // figure or placement in progress is withdrawn.
  bool ScreenWindowSettled();
  friend class TChildToolHost;
  friend class TEditStep;
  friend class TChangeScope;
  // The change scopes (EditStep.h) open now, and whether the status bar is to be refreshed when
  // the outermost ends.
  int ChangeDepth = 0;
  bool StatusDue = false;
  // A tool inside the scope asked for its change to be shown: the grid's overlay is brought up
  // to date at the end even when the data stayed as they were.
  bool ShowDue = false;
  // What the status bar shows has changed: refreshed at once, or at the end of the change scope
  // in progress.
  void StatusChanged();
};
