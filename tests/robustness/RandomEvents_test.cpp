// One real document window (TMainForm and TMDIChild on the offscreen platform) driven by a long
// random but seeded stream of user events: tool choices, presses, moves, releases, double
// clicks, keys, undo, redo, effects, paste placements, view modes and zoom, and now and then a
// file opened (good or damaged, from a temporary folder of the test's own), saved and closed in a
// second window. After every event the undo buffer of the first window must be consistent; every
// episode of events is then undone back to the start, which must give the starting document byte
// for byte, and redone, which must give the end. Every question is answered by a script, so no
// modal dialog ever waits. A second stream drives the same window's screen window the same way:
// its cell and pixel tools, keys, commands, undo and redo, on a screen of random cells, every
// episode undone to the start (cells included) and redone to its end.
//
// GLYPHORIX_RANDOM_EVENTS sets how many events (default 3000), GLYPHORIX_RANDOM_SEED the seed;
// GLYPHORIX_RANDOM_TRACE=1 prints every event with the undo counters and a hash of the document.
// CI also runs it under AddressSanitizer and UBSan (the fuzz build).
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "document/TileSet.h"
#include "editing/ActionBuffer.h"
#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "shell/ScreenWin.h"
#include "shell/ScriptedPrompts.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/EffectsForm.h"
#include "shell/palettes/ToolForm.h"
#include "testing/TestRuntimeDir.h"
#include "view/CharsetGrid.h"
#include "view/ScreenGrid.h"

namespace {

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

// What the undo steps keep: the pixels, the color RAM and the row colors.
struct TState {
  std::vector<uint8_t> Bytes;
  bool operator==(const TState&) const = default;
};

TState Capture(const TCharsetDocument& doc) {
  TState s;
  s.Bytes.assign(doc.PixelPlane.begin(), doc.PixelPlane.end());
  s.Bytes.insert(s.Bytes.end(), doc.ColorRAM.begin(), doc.ColorRAM.end());
  for (const auto& row : doc.LineColors) s.Bytes.insert(s.Bytes.end(), row.begin(), row.end());
  return s;
}

// The same with the screen's cells (code and color) and its tile grid, for the screen window's
// stream.
TState CaptureWithScreen(const TCharsetDocument& doc) {
  TState s = Capture(doc);
  if (!doc.Screen) return s;
  s.Bytes.push_back(uint8_t(doc.Screen->Width()));
  s.Bytes.push_back(uint8_t(doc.Screen->Height()));
  for (int row = 0; row < doc.Screen->Height(); ++row)
    for (int col = 0; col < doc.Screen->Width(); ++col) {
      s.Bytes.push_back(doc.Screen->At(col, row).Code);
      s.Bytes.push_back(doc.Screen->At(col, row).Color);
    }
  if (const auto& grid = doc.Screen->TileGrid)
    for (int v : {grid->Width, grid->Height, grid->Left, grid->Top}) s.Bytes.push_back(uint8_t(v));
  return s;
}

size_t Hash(const TState& s) {
  return std::hash<std::string>()(std::string(s.Bytes.begin(), s.Bytes.end()));
}

// The counters stay in range and every valid entry owns a slot of its own.
::testing::AssertionResult UndoBufferConsistent(const TActionBuffer& b) {
  if (b.Current() < 0 || b.Current() > b.Top() || b.Top() > TActionBuffer::kCapacity)
    return ::testing::AssertionFailure() << "Current " << b.Current() << " Top " << b.Top();
  std::set<int> owned;
  for (int k = 1; k <= b.Top(); ++k) {
    const int slot = b.Entry(k).Slot;
    if (!b.SlotUsed(slot)) return ::testing::AssertionFailure() << "entry " << k << " slot free";
    if (!owned.insert(slot).second)
      return ::testing::AssertionFailure() << "entry " << k << " shares slot " << slot;
  }
  return ::testing::AssertionSuccess();
}

// Writes bytes as a file; false when it could not.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class RandomEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Files.isValid());
    MakeFiles();
    Main = std::make_unique<TMainForm>(&Prompts);
    Main->SetTipsShown(true);
    Main->CreateForms();
    Main->show();
    Main->Action("FileNew")->trigger();
    Child = Main->ActiveChild();
    ASSERT_NE(Child, nullptr);
    Alive = Child;
    Grid = Child->CharsetGrid();
    MouseTarget = Grid;
    // Commands that would leave the one window, ask for files or end the program stay out.
    const std::vector<QString> excluded = {
        "New",     "Open", "Save",    "Close", "Exit",    "Import", "Export",   "Tip",      "About",
        "Options", "Text", "Cascade", "Tile",  "Arrange", "Next",   "Previous", "Paste New"};
    for (QAction* a : Main->findChildren<QAction*>()) {
      const QString text = QString(a->text()).remove('&');
      if (text.isEmpty() || a->menu() || a->isSeparator()) continue;
      if (std::any_of(excluded.begin(), excluded.end(),
                      [&](const QString& e) { return text.contains(e, Qt::CaseInsensitive); }))
        continue;
      Commands.push_back(a);
    }
    if (Main->FloatingWindowsMade()) {
      for (QPushButton* b : Main->EnsureEffectsForm().findChildren<QPushButton*>())
        EffectButtons.push_back(b);
    }
  }
  // Files to open: a good native one, and damaged ones of every kind Open treats differently
  // (a native file cut short, a CharPad project that claims more than it holds, a picture and C64
  // data that are not what their names say, text, a name with nothing behind it).
  void MakeFiles() {
    const QString good = Files.filePath("good.gcs");
    TCharsetDocument doc;
    doc.SetBit(3, 4, 1);
    doc.SaveToFile(good.toStdString());
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray native = file.readAll();
    const std::vector<std::pair<const char*, QByteArray>> damaged = {
        {"cut.gcs", native.left(native.size() - 1)},
        {"cut.ctm", QByteArray("CTM\x05", 4) + QByteArray(40, '\1')},
        {"picture.bmp", QByteArray("BM") + QByteArray(30, '\xff')},
        {"picture.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(20, '\0')},
        {"game.prg", QByteArray("\x01", 1)},
        {"notes.txt", QByteArray("not a character set")},
    };
    OpenNames = {good};
    for (const auto& [name, bytes] : damaged) {
      ASSERT_TRUE(WriteBytes(Files.filePath(name), bytes));
      OpenNames.push_back(Files.filePath(name));
    }
    OpenNames.push_back(Files.filePath("absent.gcs"));
  }

  void TearDown() override {
    if (Main)
      for (TMDIChild* child : Main->Children()) child->Document().ClearModified();
    Main.reset();
  }

  QPoint RandomPoint() {
    // Mostly inside the widget the mouse events go to, sometimes beyond its edges.
    const int margin = Rng() % 10 == 0 ? 20 : 0;
    std::uniform_int_distribution<int> x(-margin, std::max(8, MouseTarget->width() - 1) + margin);
    std::uniform_int_distribution<int> y(-margin, std::max(8, MouseTarget->height() - 1) + margin);
    return {x(Rng), y(Rng)};
  }
  void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint p) {
    Qt::MouseButtons held = Held;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) held |= button;
    if (type == QEvent::MouseButtonRelease) held &= ~button;
    QMouseEvent event(type, QPointF(p), MouseTarget->mapToGlobal(QPointF(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Modifiers());
    QApplication::sendEvent(MouseTarget, &event);
    Held = held;
  }
  enum TMouseStep { msPress, msMove, msRelease, msDoubleClick };
  std::string MouseStep(TMouseStep which, Qt::MouseButton button) {
    switch (which) {
      case msPress:
        Mouse(QEvent::MouseButtonPress, button, RandomPoint());
        return "press";
      case msMove:
        Mouse(QEvent::MouseMove, Qt::NoButton, RandomPoint());
        return "move";
      case msRelease:
        Mouse(QEvent::MouseButtonRelease, Held & Qt::RightButton ? Qt::RightButton : Qt::LeftButton,
              RandomPoint());
        return "release";
      case msDoubleClick: {
        const QPoint p = RandomPoint();
        Mouse(QEvent::MouseButtonDblClick, button, p);
        Mouse(QEvent::MouseButtonRelease, button, p);
        return "double click";
      }
    }
    return {};
  }
  // Lets go of whatever button is held, so that the episode's steps are all recorded.
  void ReleaseHeld() {
    if (Held & Qt::LeftButton) Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, RandomPoint());
    if (Held & Qt::RightButton) Mouse(QEvent::MouseButtonRelease, Qt::RightButton, RandomPoint());
  }
  Qt::KeyboardModifiers Modifiers() {
    const int r = int(Rng() % 8);
    return r == 0 ? Qt::ShiftModifier : r == 1 ? Qt::ControlModifier : Qt::NoModifier;
  }
  void Key() {
    // Keys the grid handles itself, and the letters and digits that choose tools and color slots
    // (by their text, as a real key press brings it), also while a mouse button is held.
    static const int kKeys[] = {Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,
                                Qt::Key_Home,   Qt::Key_End,    Qt::Key_PageUp, Qt::Key_PageDown,
                                Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space,  Qt::Key_Delete,
                                Qt::Key_Plus,   Qt::Key_Minus};
    static const char kLetters[] = "qwertyuiopasdfz1234";
    int key = 0;
    QString text;
    Qt::KeyboardModifiers mods = Modifiers();
    if (Rng() % 2 == 0) {
      key = kKeys[Rng() % std::size(kKeys)];
    } else {
      // Without Control: Ctrl+W, Ctrl+O, Ctrl+S and the like would leave the one window.
      const char c = kLetters[Rng() % (std::size(kLetters) - 1)];
      key = c >= 'a' ? Qt::Key_A + (c - 'a') : Qt::Key_0 + (c - '0');
      mods &= ~Qt::ControlModifier;
      text = mods & Qt::ShiftModifier ? QString(QChar(c)).toUpper() : QString(QChar(c));
    }
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(Grid, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(Grid, &release);
  }

  // File > Open of one of the test's files; what opens is saved under a new name and closed,
  // and the first window is the active one again.
  std::string FileStep() {
    const QString name = OpenNames[Rng() % OpenNames.size()];
    Prompts.OpenFileNames = {name};
    Main->Action("FileOpen")->trigger();
    Idle();
    std::string what = "open " + name.section('/', -1).toStdString();
    TMDIChild* opened = Main->ActiveChild();
    ++(opened && opened != Child ? FilesOpened : FilesRefused);
    if (opened && opened != Child) {
      if (Rng() % 2 == 0) {
        Prompts.SaveFileNames = {Files.filePath(QString("saved%1.gcs").arg(Rng() % 4))};
        Main->Action("FileSaveAs")->trigger();
        Idle();
        what += ", save as";
        if (Rng() % 2 == 0) {
          opened->Document().SetBit(int(Rng() % 256), int(Rng() % 64), 1);
          Main->Action("FileSave")->trigger();
          Idle();
          what += ", save";
        }
      }
      opened->Document().ClearModified();  // closed without a question
      Main->Action("FileClose")->trigger();
      Idle();
      what += ", close";
    }
    if (Alive)
      Main->findChild<QMdiArea*>()->setActiveSubWindow(
          qobject_cast<QMdiSubWindow*>(Child->parentWidget()));
    Idle();
    Prompts.Errors.clear();
    Prompts.Answers.clear();
    return what;
  }

  // One random event; returns a short description for the failure message.
  std::string Step() {
    const int kind = int(Rng() % 100);
    if (kind < 2) return FileStep();
    const Qt::MouseButton button = Rng() % 4 == 0 ? Qt::RightButton : Qt::LeftButton;
    if (kind < 8) {
      const int tool = int(Rng() % kToolCount);
      Main->EnsureToolForm().SelectTool(tool);
      return "tool " + std::to_string(tool);
    }
    if (kind < 22) return MouseStep(msPress, button);
    if (kind < 50) return MouseStep(msMove, button);
    if (kind < 62) return MouseStep(msRelease, button);
    if (kind < 66) return MouseStep(msDoubleClick, button);
    if (kind < 74) {
      Key();
      return "key";
    }
    if (kind < 80) {
      Child->Undo();
      return "undo";
    }
    if (kind < 84) {
      Child->Redo();
      return "redo";
    }
    if (kind < 92 && !EffectButtons.empty()) {
      QPushButton* b = EffectButtons[Rng() % EffectButtons.size()];
      if (b->isEnabled()) b->click();
      return "effect " + b->objectName().toStdString();
    }
    if (!Commands.empty()) {
      QAction* a = Commands[Rng() % Commands.size()];
      if (a->isEnabled()) a->trigger();
      return "command " + a->text().toStdString();
    }
    return "nothing";
  }

  // What the event loop does between the user's events: deliver what is queued, then, about to
  // wait, bring every command's state up to date (the main, document and effects windows).
  static void Idle() {
    QApplication::processEvents();
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) emit d->aboutToBlock();
  }

  // Ends whatever the mouse left open so the episode's steps are all recorded.
  void Settle() {
    ReleaseHeld();
    Child->CancelPendingOperation();
    Idle();
  }

  // --- the screen window's stream: its cell and pixel tools on its grid, its keys and commands

  void ScreenKey(int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(Screen->Grid(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(Screen->Grid(), &release);
  }
  std::string ScreenStep() {
    const int kind = int(Rng() % 100);
    const Qt::MouseButton button = Rng() % 4 == 0 ? Qt::RightButton : Qt::LeftButton;
    if (kind < 8) {
      const int tool = int(Rng() % (TScreenWindow::stPolygon + 1));
      Screen->SetTool(TScreenWindow::TTool(tool));
      return "screen tool " + std::to_string(tool);
    }
    if (kind < 28) return MouseStep(msPress, button);
    if (kind < 54) return MouseStep(msMove, button);
    if (kind < 66) return MouseStep(msRelease, button);
    if (kind < 69) return MouseStep(msDoubleClick, button);
    if (kind < 80) {
      // The window's own keys (copy, cut, paste placement, delete, Esc) and text for the Text
      // tool.
      static const std::pair<int, bool> kKeys[] = {{Qt::Key_C, true},       {Qt::Key_X, true},
                                                   {Qt::Key_V, true},       {Qt::Key_Delete, false},
                                                   {Qt::Key_Escape, false}, {Qt::Key_A, false},
                                                   {Qt::Key_Return, false}};
      const auto [key, ctrl] = kKeys[Rng() % std::size(kKeys)];
      ScreenKey(key, ctrl ? Qt::ControlModifier : Qt::NoModifier,
                key == Qt::Key_A ? QString("a") : QString());
      return "screen key " + std::to_string(key);
    }
    if (kind < 86) {
      ScreenKey(Qt::Key_Z, Qt::ControlModifier);
      return "undo";
    }
    if (kind < 90) {
      ScreenKey(Qt::Key_Y, Qt::ControlModifier);
      return "redo";
    }
    if (kind < 95) {
      static const char* kCommands[] = {"screenFlipHorizontal", "screenFlipVertical",
                                        "screenTileGrid", "screenNoTileGrid"};
      const char* name = kCommands[Rng() % std::size(kCommands)];
      if (QAction* a = Screen->findChild<QAction*>(name)) a->trigger();
      return std::string("command ") + name;
    }
    if (kind < 98) {
      // The character Stamp puts, and the charset tool options the pixel tools take.
      Grid->SetCharFocus(int(Rng() % kCellColumns), int(Rng() % kCellRows));
      return "focus";
    }
    Main->EnsureColorForm().SelectSlot(int(Rng() % 4));
    return "slot";
  }

  // Runs `total` events of `step` in episodes of at most 24 undo steps, well inside the buffer's
  // 32. After every event the undo buffer must be consistent and the window still there; each
  // episode ends with `settle`, is undone to `start` and redone to its end (as `capture` sees the
  // document), and undone again for the next. Adds the steps undone to `undone`.
  void RunEpisodes(const std::function<std::string()>& step, const std::function<void()>& settle,
                   TState (*capture)(const TCharsetDocument&), const TState& start, int total,
                   int& episodes, int& undone) {
    std::vector<std::string> trail;
    for (int events = 0; events < total;) {
      ++episodes;
      ASSERT_EQ(Child->UndoBuffer().Current(), 0);
      trail.clear();
      for (int i = 0; i < 60 && events < total && Child->UndoBuffer().Current() < 24;
           ++i, ++events) {
        trail.push_back(step());
        Idle();
        ASSERT_FALSE(Alive.isNull()) << "the document window went away after " << trail.back();
        if (Trace)
          std::printf("%d %s: Current %d Top %d LastAction %d Pending %d hash %zx\n", events,
                      trail.back().c_str(), Child->UndoBuffer().Current(),
                      Child->UndoBuffer().Top(), Child->UndoBuffer().LastAction(),
                      Child->PendingTool() != nullptr, Hash(capture(Child->Document())));
        ASSERT_TRUE(UndoBufferConsistent(Child->UndoBuffer()))
            << "after " << trail.back() << " (event " << events << ")";
      }
      settle();
      ASSERT_TRUE(UndoBufferConsistent(Child->UndoBuffer()));
      const TState end = capture(Child->Document());
      const int steps = Child->UndoBuffer().Current();
      undone += steps;
      for (int i = 0; i < steps; ++i) Child->Undo();
      std::string where;
      for (const std::string& t : trail) where += t + "; ";
      ASSERT_TRUE(capture(Child->Document()) == start)
          << "undo did not restore the start after event " << events << ": " << where;
      for (int i = 0; i < steps; ++i) Child->Redo();
      ASSERT_TRUE(capture(Child->Document()) == end)
          << "redo did not restore the episode's end after event " << events << ": " << where;
      for (int i = 0; i < steps; ++i) Child->Undo();
    }
  }

  QTemporaryDir Files;
  std::vector<QString> OpenNames;
  int FilesOpened = 0, FilesRefused = 0;
  TScriptedPrompts Prompts;
  std::unique_ptr<TMainForm> Main;
  TMDIChild* Child = nullptr;
  QPointer<TMDIChild> Alive;  // a command that closed the window would leave Child dangling
  TC64CharsetGrid* Grid = nullptr;
  TScreenWindow* Screen = nullptr;
  QWidget* MouseTarget = nullptr;  // the charset grid, or the screen window's grid's viewport
  std::vector<QAction*> Commands;
  std::vector<QPushButton*> EffectButtons;
  std::mt19937 Rng{unsigned(EnvInt("GLYPHORIX_RANDOM_SEED", 20240611))};
  Qt::MouseButtons Held;
  bool Trace = EnvInt("GLYPHORIX_RANDOM_TRACE", 0) != 0;
};

TEST_F(RandomEvents, UndoBufferHoldsAndEveryEpisodeUndoesToTheStart) {
  // A start worth drawing over: random pixels and colors.
  TCharsetDocument& doc = Child->Document();
  for (uint8_t& b : doc.PixelPlane) b = uint8_t(Rng() % 2);
  for (uint8_t& c : doc.ColorRAM) c = uint8_t(Rng() % 16);
  Grid->SyncFromDocument();
  const TState start = Capture(doc);

  const int total = EnvInt("GLYPHORIX_RANDOM_EVENTS", 3000);
  int undone = 0, episodes = 0;
  RunEpisodes([this] { return Step(); }, [this] { Settle(); }, Capture, start, total, episodes,
              undone);
  if (HasFatalFailure()) return;
  // The stream must really edit: a run that recorded almost nothing proved nothing.
  std::printf("%d events, %d episodes, %d steps undone and redone, %d files opened, %d refused\n",
              total, episodes, undone, FilesOpened, FilesRefused);
  EXPECT_GT(undone, total / 20);
  // Likewise a long stream that never opened a file, or never failed to, missed those paths.
  if (total >= 2000) {
    EXPECT_GT(FilesOpened, 0);
    EXPECT_GT(FilesRefused, 0);
  }
}

// The same for the screen window: its tools on a screen of random cells, with its keys, undo and
// redo, in a hi-res, multicolor or ECM set. Every episode undoes to the start, cells included,
// and redoes to its end.
TEST_F(RandomEvents, ScreenWindowEpisodesUndoToTheStart) {
  TCharsetDocument& doc = Child->Document();
  for (uint8_t& b : doc.PixelPlane) b = uint8_t(Rng() % 2);
  for (uint8_t& c : doc.ColorRAM) c = uint8_t(Rng() % 16);
  doc.Screen = std::make_unique<TCharScreen>(48, 30);
  for (int row = 0; row < 30; ++row)
    for (int col = 0; col < 48; ++col)
      doc.Screen->At(col, row) = {uint8_t(Rng()), uint8_t(Rng() % 16)};
  // Tiles for Stamp Tile and the tile grid: a few 2 x 2 blocks of random characters.
  auto tiles = std::make_shared<TTileSet>();
  tiles->ColoredPerTile = Rng() % 2 == 0;
  for (int t = 0; t < 6; ++t) {
    TTile tile = tiles->BlankTile();
    for (uint8_t& code : tile.Cells) code = uint8_t(Rng());
    tile.Color = uint8_t(Rng() % 16);
    tiles->Tiles.push_back(tile);
  }
  doc.Tiles = tiles;
  // A hi-res, multicolor (with or without the C64 color RAM rule) or ECM set, as the seed gives.
  switch (Rng() % 4) {
    case 0:
      break;
    case 1:
      Child->SetMulticolor(true);
      break;
    case 2:
      Child->SetMulticolor(true);
      Child->SetC64ColorRule(true);
      break;
    default:
      Child->SetEcm(true);
      break;
  }
  Grid->SyncFromDocument();
  Screen = Child->ShowScreenWindow();
  ASSERT_NE(Screen, nullptr);
  Idle();
  const TState start = CaptureWithScreen(doc);

  MouseTarget = Screen->Grid()->viewport();
  const int total = EnvInt("GLYPHORIX_RANDOM_EVENTS", 3000);
  int undone = 0, episodes = 0;
  auto settle = [this] {
    ReleaseHeld();
    Screen->CancelFigure();
    Idle();
  };
  RunEpisodes([this] { return ScreenStep(); }, settle, CaptureWithScreen, start, total, episodes,
              undone);
  if (HasFatalFailure()) return;
  std::printf("%d screen events, %d steps undone and redone\n", total, undone);
  EXPECT_GT(undone, total / 20);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  UsePrivateRuntimeDir();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
