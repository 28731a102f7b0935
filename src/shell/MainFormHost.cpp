// What the main window does for others: answers the floating windows about the active document,
// dispatches single-key shortcuts, keeps the status bar and runs Paste New.
#include <QApplication>
#include <QLabel>

#include "clipboard/qt/GlyphorixClipboard.h"
#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolTable.h"
#include "view/CharsetGrid.h"

namespace {

// The panels are refreshed after every edit step and selection change, mostly to what they
// show already: compare first, and without making a string of the literals.
void SetPanelText(QLabel* panel, QLatin1StringView text) {
  if (panel->text() != text) panel->setText(text);
}
void SetPanelText(QLabel* panel, const QString& text) {
  if (panel->text() != text) panel->setText(text);
}

}  // namespace

bool TMainForm::ClipboardHasCharset() const {
  // Our content or a picture from another program: both paste.
  return FCharsetClipboard.HasData();
}

void TMainForm::UpdateStatus() {
  TMDIChild* child = ActiveChild();
  if (!child) {
    ClearStatus();
    return;
  }
  static constexpr QLatin1StringView kModes[4] = {
      QLatin1StringView("1 x 1"), QLatin1StringView("1 x 2"), QLatin1StringView("2 x 1"),
      QLatin1StringView("2 x 2")};
  auto shown = [](bool on, const char* text) { return QLatin1StringView(on ? text : ""); };
  SetPanelText(StatusPanels[1], child->FocusText());
  SetPanelText(StatusPanels[2], shown(child->CharsetGrid()->Modified(), "Modified"));
  SetPanelText(StatusPanels[3], child->Ecm() ? QLatin1StringView("ECM")
                                : shown(child->Multicolor(), child->C64ColorRule()
                                                                 ? "C64 Multicolor"
                                                                 : "Multicolor"));
  SetPanelText(StatusPanels[4], shown(child->LineBasedColor(), "Line Based Color"));
  SetPanelText(StatusPanels[5], shown(child->OverrideColor(), "Override"));
  SetPanelText(StatusPanels[6], kModes[child->ViewMode() & 3]);
  // A view mode change shows another character under the same pointer.
  SetPanelText(StatusPanels[7], child->PointerText());
}

void TMainForm::ShowPointer(const QString& text) {
  SetPanelText(StatusPanels[7], text);
}

void TMainForm::ClearStatus() {
  for (size_t i = 1; i < StatusPanels.size(); ++i) SetPanelText(StatusPanels[i], QString());
}

bool TMainForm::ActiveMulticolor() const {
  const TMDIChild* child = ActiveChild();
  return child ? child->Multicolor() : FDefaultAttributes.Multicolor;
}

bool TMainForm::ActiveEcm() const {
  const TMDIChild* child = ActiveChild();
  return child ? child->Ecm() : FDefaultAttributes.Ecm;
}

bool TMainForm::ActiveC64ColorRule() const {
  const TMDIChild* child = ActiveChild();
  return child ? child->C64ColorRule() : FDefaultAttributes.C64ColorRule;
}

uint8_t TMainForm::GetSlotColor(int colorSlot) const {
  const TMDIChild* child = ActiveChild();
  return child ? child->GetSlotColor(colorSlot) : FDefaultAttributes.Color(colorSlot);
}

void TMainForm::SetSlotColor(int colorSlot, uint8_t paletteIndex) {
  FDefaultAttributes.SetColor(colorSlot, paletteIndex & 15);
  if (TMDIChild* child = ActiveChild()) {
    child->UserSetSlotColor(colorSlot, paletteIndex);
    child->CharsetGrid()->update();
  }
}

void TMainForm::ResetUndoMerge() {
  if (TMDIChild* child = ActiveChild()) child->ResetUndoMerge();
}

int TMainForm::FocusedCharacter() const {
  const TMDIChild* child = ActiveChild();
  // The grid's number of the focused block is its first character's code, as the status bar
  // shows it.
  return child ? child->CharsetGrid()->FocusedIndex() : -1;
}

uint8_t TMainForm::GetMaterial(int character) const {
  const TMDIChild* child = ActiveChild();
  return child && character >= 0 && character < 256
             ? child->Document().Materials[size_t(character)]
             : 0;
}

void TMainForm::SetMaterial(int character, uint8_t material) {
  if (TMDIChild* child = ActiveChild()) child->UserSetMaterial(character, material);
}

const TCharsetDocument* TMainForm::TileDocument() const {
  const TMDIChild* child = ActiveChild();
  return child ? &child->Document() : nullptr;
}

bool TMainForm::SelectedCells(int& left, int& top, int& right, int& bottom) const {
  const TMDIChild* child = ActiveChild();
  if (!child) return false;
  const TC64CharsetGrid* grid = child->CharsetGrid();
  const QRect cells =
      grid->SelectionActive() ? grid->Selection().normalized() : QRect(grid->Focus(), QSize(1, 1));
  left = cells.left(), top = cells.top(), right = cells.right(), bottom = cells.bottom();
  return true;
}

bool TMainForm::EditTiles(const std::function<bool(TSharedTileSet&)>& edit) {
  TMDIChild* child = ActiveChild();
  if (!child || !child->EditTiles(edit)) return false;
  if (TileForm) TileForm->Refresh();
  return true;
}

TTileForm& TMainForm::EnsureTileForm() {
  if (!TileForm) {
    TileForm = new TTileForm(*this, this);
    TileForm->setWindowFlag(Qt::Tool, true);
    TileForm->setWindowIcon(QApplication::windowIcon());
    TileForm->move(480, 160);
  }
  return *TileForm;
}

void TMainForm::RepaintColorForm() {
  if (TileForm) TileForm->Refresh();  // undo, another document: the tiles shown follow too
  if (!ColorForm) return;
  // The palette's mark is the selected source's color of the document shown now, which another
  // activation or an undo may have changed.
  ColorForm->SetHighlight(GetSlotColor(ColorForm->CurrentColorSlot()));
  ColorForm->RefreshSwatches();
}

bool TMainForm::DispatchKey(QChar key) {
  // Lower case only: with Caps Lock on, letters are not shortcuts.
  const char16_t c = key.unicode();
  if (c >= '1' && c <= '4') {
    EnsureColorForm().SelectSlot(c - '1');
    return true;
  }
  if (const TToolRow* tool = ToolRowForKey(c)) {
    EnsureToolForm().SelectTool(tool->Id);
    return true;
  }
  if (c == 'z') {
    EnsureToolForm().SelectLastTool();
    return true;
  }
  if (c == '[' || c == ']') {
    ShowToolWidth(EnsureToolForm().StepCurrentWidth(c == ']' ? 1 : -1));
    return true;
  }
  return false;
}

void TMainForm::RunEffect(const TEffectRequest& request) {
  if (TMDIChild* child = ActiveChild()) child->ApplyEffect(request);
}

void TMainForm::PasteNew() {
  if (!ClipboardHasCharset()) return;
  TMDIChild* child = CreateChild();
  // Named after the window exists, so the new window counts as well.
  child->setWindowTitle(NextUntitledName());
  try {
    if (FCharsetClipboard.Fetch(child->Document())) {
      FCharsetClipboard.PasteAt(child->Document(), 0, 0);
      child->CharsetGrid()->update();
    }
  } catch (...) {
    // Nothing usable came: the new window goes before the error is shown.
    DiscardChild(child);
    UpdateStatus();
    throw;
  }
}
