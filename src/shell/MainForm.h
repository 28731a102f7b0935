#pragma once
// TMainForm: the frame window. It holds the document windows in a QMdiArea, carries the menu bar,
// the standard toolbar and the status bar, owns the defaults for new documents and the one
// charset clipboard, creates, names, opens and saves documents, takes dropped files and the
// command line, routes single-key shortcuts to the tool and colors windows, and answers the
// floating windows' questions about the active document (TPaletteHost). Which file holds
// which part: src/shell/README.md.

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "clipboard/C64CharSetClipBoard.h"
#include "document/CharsetAttributes.h"
#include "editing/Effects.h"
#include "shell/CharsetSession.h"
#include "shell/CommandTable.h"
#include "shell/UserPrompts.h"
#include "shell/palettes/PaletteHost.h"
#include "shell/palettes/TileForm.h"
#include "shell/prefs/Preferences.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class TAboutBox;
class TColorForm;
class TCopyTextForm;
class TEffectsForm;
class TPreviewForm;
class TExportForm;
class TScreenExportForm;
class TGlyphorixClipboard;
class TImportForm;
class TMDIChild;
class TOptionsForm;
class TShortcutsForm;
class TTipDialog;
struct TShortcutRow;
class TToolForm;

class TMainForm : public QMainWindow, public TPaletteHost, public TTileHost {
  Q_OBJECT

 public:
  // prompts: the seam for every modal question; null uses the real dialogs. Not owned.
  explicit TMainForm(TUserPrompts* prompts = nullptr, QWidget* parent = nullptr);
  ~TMainForm() override;

  // --- start-up: the system clipboard and the tool, colors and effects windows; with
  // floatingWindowsLater those wait for EnsureFloatingWindows (the program makes them once the
  // main window has painted, or earlier when the preferences show one of them). The modal
  // dialogs (export, import, options, copy text, tip of the day, About) are made on first use
  // through the accessors below (MainFormForms.cpp) ---
  void CreateForms(bool floatingWindowsLater = false);

  // The three floating windows, made together the first time one of them is asked for, with the
  // application icon and the values ApplyPreferences kept for them (PendingFloatingWindows).
  // Everything that needs one goes through these, so each works before they exist.
  void EnsureFloatingWindows();
  // EnsureFloatingWindows from the event loop once the main window has painted for the first
  // time (a zero timer started before would run ahead of that paint).
  void MakeFloatingWindowsAfterFirstPaint();
  // Hides and shows again every floating window that is open, in its place, so that the window
  // manager meets it with the main window already there.
  void ShowFloatingWindowsAgain();
  // Inline: every press asks both.
  TToolForm& EnsureToolForm() {
    if (!ToolForm) EnsureFloatingWindows();
    return *ToolForm;
  }
  TColorForm& EnsureColorForm() {
    if (!ToolForm) EnsureFloatingWindows();
    return *ColorForm;
  }
  TEffectsForm& EnsureEffectsForm();
  TPreviewForm& EnsurePreviewForm();
  // Whether ApplyPreferences is keeping values for floating windows not made yet.
  bool FloatingWindowsPending() const { return PendingFloatingWindows.has_value(); }

  // The modal dialogs, each made the first time it is asked for and kept. The values the
  // preferences keep for them live in FGlobalOptions, FTextToClipboard and FShowTipsAtStartup:
  // whoever runs a dialog copies them in first and takes them back when it ends.
  TExportForm& EnsureExportForm();
  TScreenExportForm& EnsureScreenExportForm();
  TImportForm& EnsureImportForm();
  TOptionsForm& EnsureOptionsForm();
  TCopyTextForm& EnsureCopyTextForm();
  TTipDialog& EnsureTipDialog();
  // Takes options as the options dialog would show them (a clear color outside the list reads
  // as 15, the wrap mode is brought into 0..2).
  void SetGlobalOptions(const TGlobalOptions& options);

  // --- documents ---
  // A new document window with FDefaultAttributes applied; the caption is the caller's.
  TMDIChild* CreateChild();
  // "Untitled " + (number of document windows that exist now + 1).
  QString NextUntitledName() const;
  // Open: a native file in a new window; for a C64 file name the Import dialog instead
  // (TryImportFile); any other error propagates after the window is released.
  void OpenFile(const QString& fileName);
  // Every way a file comes into a new window: the window is made, the file read into its
  // session as `how` says, and the window shows it. A window whose file does not arrive is
  // released; the error propagates, except for okQuiet, which returns false and says nothing.
  bool OpenIntoNewWindow(const QString& fileName, const TOpenRequest& how);
  // The question of a CharPad project with more than 256 characters (TKeepCharsForm): the run
  // to keep, or none when the user cancelled.
  std::optional<TCharPadKeep> AskCharactersToKeep(const TCtmProject& project,
                                                  const QString& fileName);
  // Asks for a name and writes the native file; false when the dialog was cancelled.
  bool SaveChildAs(TMDIChild* child);
  // Writes to the child's file name (no dialog), or SaveChildAs without one. A file changed by
  // another program since it was loaded or saved here asks first: overwrite, Save As or cancel.
  bool SaveChild(TMDIChild* child);
  TMDIChild* ActiveChild() const;
  QList<TMDIChild*> Children() const;  // in the MDI area's order
  // Opens each name of FPendingFiles quietly, then empties the list.
  void OpenFileList();
  // A window for the file, or nothing and no message when it cannot be opened.
  void OpenFileQuietly(const QString& fileName);
  // The file-name arguments (arguments 1..n) as if dropped.
  void ProcessCommandLine(const QStringList& arguments);
  // The three events a drop or the command line delivers.
  void DnDFormDnDStart();
  void DnDFormDnDItem(const QString& fileName);
  void DnDRunDnDItem(const QString& fileName);
  void DnDFormDnDFinish();

  // --- status bar ---
  void UpdateStatus();
  void ClearStatus();
  // A panel's text; for panel 0 the whole hint, of which the panel shows what fits.
  QString StatusText(int panel) const;
  // Panel 7: the display pixel and character under the pointer, or "" (ShowPointer sets it only
  // when the text differs, since a pointer move sets it).
  void ShowPointer(const QString& text);
  // Panel 0 for a moment (MainFormHints.cpp): "Brush Width: 3" after `[` or `]`, gone after
  // kToolWidthHintMs unless another hint came meanwhile.
  void ShowToolWidth(const std::pair<QString, int>& width);
  static constexpr int kToolWidthHintMs = 1500;

  // --- commands: states recomputed on idle ---
  void MainActionListUpdate();
  // MainActionListUpdate and the active document's ActionListUpdate; runs when the event loop is
  // about to wait, and tests call it directly.
  void UpdateCommands();
  // Runs a command; whatever it throws is shown in one message box (ShowCommandError).
  void RunCommand(const std::function<void()>& command);
  void ShowCommandError(const std::exception& error);
  // The menu bar follows the active document (its Edit, View and Charset menus merged in).
  void RebuildMenuBar();
  // Shows the tip of the day on the first activation when its flag is set.
  void ShowStartupTip();
  // Whether the system clipboard offers our format, kept up to date by the clipboard's change
  // signal rather than asked on every idle update.
  bool ClipboardHasCharset() const;
  // The Paste New command (also shown in every document's Edit menu).
  void PasteNew();
  // Hands the keyboard back to the active document's grid once no modal dialog and no menu is
  // open any more (MainFormFocus.cpp). activate: the frame is made the active window first when
  // no window is active, as after a modal dialog closes where no window manager does it.
  void ReturnKeyboardToDocument(bool activate);

  // --- import and export (MainFormTransfer.cpp) ---
  // A new window captioned "Imported from " + the name, the Import dialog's format and offset
  // imported into it. When the file does not exist the empty window stays; when the import fails
  // the window is closed and the error passes on to the caller.
  void ImportIntoNewWindow(const QString& fileName);
  // Open's fallback for a file that is not native: for .prg, .p00 and .c64 names the Import
  // dialog is offered (true, also when cancelled); false for any other name.
  bool TryImportFile(const QString& fileName);
  static TFileDialogRequest ImportDialogRequest();
  static TFileDialogRequest ExportDialogRequest(const QString& title);
  static TFileDialogRequest ImportBMPDialogRequest();
  static TFileDialogRequest ExportBMPDialogRequest();
  // Export Screen and Export as CharPad Project (MainFormExports.cpp).
  static TFileDialogRequest ExportScreenDialogRequest();
  static TFileDialogRequest ExportCharPadDialogRequest();

  // Where the next screen window opens, and with which zoom: the last one's, kept between runs.
  TScreenWindowPlacement& ScreenWindowPlacement() { return FScreenWindowPlacement; }

  // --- TPaletteHost ---
  bool HasActiveChild() const override;
  bool ActiveMulticolor() const override;
  bool ActiveC64ColorRule() const override;
  bool ActiveEcm() const override;
  uint8_t GetSlotColor(int colorSlot) const override;
  void SetSlotColor(int colorSlot, uint8_t paletteIndex) override;
  void ResetUndoMerge() override;
  bool DispatchKey(QChar key) override;
  // A key typed in one of the floating windows that none of its controls took: the command of
  // the active document window, else of the frame, whose shortcut it is runs (when enabled);
  // false when no command has it.
  bool DispatchShortcut(const QKeyEvent& event);
  bool IsFloatingWindow(const QObject* object) const;
  void RunEffect(const TEffectRequest& request) override;
  int FocusedCharacter() const override;
  uint8_t GetMaterial(int character) const override;
  void SetMaterial(int character, uint8_t material) override;
  // --- TTileHost (FocusedCharacter above answers for both) ---
  const TCharsetDocument* TileDocument() const override;
  bool SelectedCells(int& left, int& top, int& right, int& bottom) const override;
  bool EditTiles(const std::function<bool(TSharedTileSet&)>& edit) override;
  // The Tiles window, made on first use.
  TTileForm& EnsureTileForm();
  // Repaints the colors window after a change of the active document's colors or flags, or of
  // the active document; the palette's mark follows its selected source's color.
  void RepaintColorForm();

  TUserPrompts& Prompts() { return *FPrompts; }

  // --- what the frame keeps for every document ---
  // The defaults of new documents; every document window's record is linked to it.
  TCharsetAttributes& DefaultAttributes() { return FDefaultAttributes; }
  // The one clipboard content object every document copies to and pastes from.
  TC64CharSetClipBoard& CharsetClipboard() { return FCharsetClipboard; }
  // The effects' scratch plane, shared by every document.
  TEffects& Effects() { return FEffects; }
  // The options dialog's values, read at the moment of use (Quick Paste, Wrap, the clear color,
  // the Import BMP options); SetGlobalOptions sets them.
  const TGlobalOptions& GlobalOptions() const { return FGlobalOptions; }
  // The copy text dialog's line, kept for the whole run.
  const QString& TextToClipboard() const { return FTextToClipboard; }
  void SetTextToClipboard(const QString& text) { FTextToClipboard = text; }
  // The tip of the day's show-at-startup flag, and whether the tip has had its turn in this run
  // (tests set it so the tip never appears).
  bool ShowTipsAtStartup() const { return FShowTipsAtStartup; }
  void SetShowTipsAtStartup(bool value) { FShowTipsAtStartup = value; }
  bool TipsShown() const { return FTipsShown; }
  void SetTipsShown(bool value) { FTipsShown = value; }
  // What the Open and Export file dialogs keep between uses (last name, filter).
  TFileDialogState& OpenDialog() { return FOpenDialog; }
  TFileDialogState& ExportDialog() { return FExportDialog; }
  // Names collected from a drop or the command line, not opened yet.
  const QStringList& PendingFiles() const { return FPendingFiles; }

  // Whether the floating windows, and any of the modal dialogs, have been made yet.
  bool FloatingWindowsMade() const { return ToolForm != nullptr; }
  bool AnyModalDialogMade() const;

  // --- controls and commands ---
  QMdiArea* MdiArea() const { return FMdiArea; }
  QToolBar* StandardToolbar() const { return FStandardToolbar; }
  QMenu* FileMenu() const { return FFileMenu; }
  QLabel* StatusPanel(int panel) const { return StatusPanels[size_t(panel)]; }
  // A command of the frame by its name ("FileSave", ...); nullptr for an unknown name.
  QAction* Action(std::string_view name) const;
  // The document windows' commands, which act on the active one, and their Edit, View and
  // Charset menus (in that order), which the menu bar shows while a document is active.
  const TCommandSet<TMDIChild>& DocumentCommands() const { return FDocumentCommands; }
  const QList<QMenu*>& DocumentMenus() const { return FDocumentMenus; }
  // What Help > Keyboard Shortcuts lists: the keys of every command of both windows' command
  // tables, then the tool letters and the color source keys.
  QList<TShortcutRow> ShortcutRows() const;

  // File dialog descriptions.
  static TFileDialogRequest OpenDialogRequest();
  static TFileDialogRequest SaveDialogRequest();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Keys that reach the frame itself (no document, or the menu bar or the toolbar had the focus)
  // are the single-key shortcuts as well.
  void keyPressEvent(QKeyEvent* event) override;
  // Watches the program's modal dialogs and menus closing (MainFormFocus.cpp).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs write(false); when the target turns out write-protected, asks whether to overwrite it
  // anyway and, if so, runs write(true). False when the user declined.
  bool WriteAskingIfProtected(const QString& fileName,
                              const std::function<void(bool force)>& write);
  // What ApplyPreferences was given while the floating windows did not exist: their places, the
  // tool and effects values and the paint color they take when they are made, and the screens
  // their places are brought onto. The preferences read the windows' values from here until then.
  struct TPendingFloatingWindows {
    TPreferences Prefs;
    std::vector<QRect> Screens;
  };
  std::optional<TPendingFloatingWindows> PendingFloatingWindows;
  // Tool, Colors, Effects and Preview windows whose place the store did not hold: they are placed
  // beside the main window when they are made (ApplyFloatingWindowPreferences).
  using TUnplaced = std::array<bool, 4>;
  TUnplaced FloatingWindowsUnplaced{};
  // The preferences between the store and the windows (MainFormPrefs.h) read and set the
  // frame's whole state, the windows not made yet included.
  friend TPreferences ReadPreferences(const TMainForm& main);
  friend void ApplyPreferences(TMainForm& main, const TPreferences& prefs,
                               std::span<const QRect> screens);
  friend void LoadMainFormPreferences(TMainForm& main, QSettings& store,
                                      std::span<const QRect> screens);
  friend void ApplyFloatingWindowPreferences(TMainForm& main, const TPreferences& prefs,
                                             std::span<const QRect> screens);

  // --- owned state ---
  TCharsetAttributes FDefaultAttributes;
  TC64CharSetClipBoard FCharsetClipboard;
  // The effects' scratch plane, shared by every document.
  TEffects FEffects;
  QStringList FPendingFiles;
  bool FTipsShown = false;
  // The options dialog's values, read at the moment of use (Quick Paste, Wrap, the clear color,
  // the Import BMP options): the dialog copies them in when it is run and back when accepted.
  // Set them through SetGlobalOptions.
  TGlobalOptions FGlobalOptions;
  // The copy text dialog's line, kept for the whole run.
  QString FTextToClipboard;
  // The tip of the day's show-at-startup flag.
  bool FShowTipsAtStartup = true;
  TFileDialogState FOpenDialog, FSaveDialog, FExportDialog, FImportBMPDialog, FExportBMPDialog;
  TFileDialogState FExportScreenDialog, FExportCharPadDialog;
  // Import starts on the filter that shows every file it reads.
  TFileDialogState FImportDialog{{}, TFilterIndexes{}.Import};

  // --- the single-instance windows (owned through Qt parents); each stays null until it is
  // made (the Ensure... accessors make it) ---
  TAboutBox* AboutBox = nullptr;  // made by Help, About the first time
  TToolForm* ToolForm = nullptr;
  TColorForm* ColorForm = nullptr;
  TTileForm* TileForm = nullptr;
  TEffectsForm* EffectsForm = nullptr;
  TPreviewForm* PreviewForm = nullptr;  // follows the active document window's grid
  TExportForm* ExportForm = nullptr;
  TScreenExportForm* ScreenExportForm = nullptr;
  TImportForm* ImportForm = nullptr;
  TOptionsForm* OptionsForm = nullptr;
  TCopyTextForm* CopyTextForm = nullptr;
  TTipDialog* TipDialog = nullptr;
  TShortcutsForm* ShortcutsForm = nullptr;  // made by Help, Keyboard Shortcuts the first time

  // --- controls ---
  QMdiArea* FMdiArea = nullptr;
  QToolBar* FStandardToolbar = nullptr;
  std::array<QLabel*, 8> StatusPanels{};
  QString FStatusHint;  // panel 0's hint in full; the panel shows what fits of it
  QMenu *FFileMenu = nullptr, *EditMenu = nullptr, *ToolsMenu = nullptr, *WindowMenu = nullptr,
        *HelpMenu = nullptr;

  // --- commands ---
  TCommandSet<TMainForm> FCommands;
  // The document windows' commands and their Edit, View and Charset menus, made once and run
  // against the active document window.
  TCommandSet<TMDIChild> FDocumentCommands;
  QList<QMenu*> FDocumentMenus;

  void CreateActions();
  void CreateMenus();
  void CreateToolbar();
  void CreateStatusBar();
  void RebuildWindowMenu();
  void ToggleWindow(QWidget* window);
  // The command table (MainFormActions.cpp) and what its rows run and ask.
  using TCommand = TCommandRow<TMainForm>;
  static std::span<const TCommand> Commands();
  void FileExitExecute();
  void CutFocusedText();
  void CopyFocusedText();
  void PasteFocusedText();
  bool CanCutFocusedText() const;
  bool CanCopyFocusedText() const;
  bool CanPasteFocusedText() const;
  void ToggleToolWindow();
  void ToggleColorWindow();
  void ToggleEffectsWindow();
  void TogglePreviewWindow();
  void ToggleTileWindow();
  bool TileWindowShown() const;
  bool ToolWindowShown() const;
  bool ColorWindowShown() const;
  bool EffectsWindowShown() const;
  bool PreviewWindowShown() const;
  bool HasChildren() const;
  void WindowCascadeExecute();
  void WindowTileHorizontalExecute();
  void WindowTileVerticalExecute();
  void WindowMinimizeAllExecute();
  void WindowArrangeAllExecute();
  void HelpAboutExecute();
  void ShowKeyboardShortcuts();
  void ShowOptions();
  void ShowTipOfTheDay();
  void FileNewExecute();
  void FileOpenExecute();
  void FileSaveExecute();
  void FileSaveAsExecute();
  void FileCloseExecute();
  // The active document's screen window (src/shell/ScreenWin.h).
  void ShowScreenExecute();
  // Import and export commands and the dialogs' "&Change" (MainFormTransfer.cpp).
  void FileImportExecute();
  void FileImportBMPExecute();
  void FileExportExecute();
  void FileExportSimpleViewerExecute();
  void FileExportBMPExecute();
  // File > Export Screen... and Export as CharPad Project... (MainFormExports.cpp); the first
  // only while the active document has a screen.
  void FileExportScreenExecute();
  void FileExportCharPadExecute();
  bool ActiveHasScreen() const;
  // File > Import Screen Picture... (MainFormScreenPicture.cpp).
  void FileImportScreenPictureExecute();
  void SubWindowActivated(QMdiSubWindow* window);
  // Deletes a new window whose file did not arrive. It leaves the MDI area first, whole, so the
  // activation that follows sees it as it was; after the delete nothing refers to it.
  void DiscardChild(TMDIChild* child);

  TUserPrompts FDefaultPrompts;
  TUserPrompts* FPrompts;
  std::unique_ptr<TGlyphorixClipboard> FSystemClipboard;
  TScreenWindowPlacement FScreenWindowPlacement;
  // The window activated last, told when it is no longer the active one. Held weakly: Qt may
  // report the next activation while this one is being deleted.
  QPointer<QMdiSubWindow> FLastActive;
  bool FFloatingWindowsAfterPaint = false;
  // Floating windows were shown before the main window was on screen: a window manager that met
  // them before their transient-for window has not tied them to it (they would stay on the desktop
  // when it is minimized), so they are shown once more after its first paint.
  bool FFloatingWindowsShownFirst = false;
  // The export file dialog is shared by Export and Export Simple Viewer; "&Change" in the Export
  // dialog runs it with the title it was last given.
  QString FExportDialogTitle = "Export Character Set";
};
