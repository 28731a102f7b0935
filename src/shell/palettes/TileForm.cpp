/*
 * Shows a document's tiles as a list of icons with one enlarged, and turns button presses, field
 * changes and canvas presses into edits of the tile set. The window keeps no tile data: it reads
 * the host's document afresh and hands each edit to the host as a function that alters the set and
 * returns whether it succeeded. Refresh rebuilds the list after the tiles change, then ShowCurrent
 * fills the fields for the selected row. Both raise FRefreshing so that their own widget updates
 * are not taken for user input.
 */
#include "shell/palettes/TileForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>

#include "document/C64Palette.h"
#include "editing/TileEdits.h"
#include "render/CellLook.h"
#include "shell/palettes/FloatingWindow.h"

namespace {

// The large view of the current tile: paints it and turns a press into a cell.
class TTileCanvas : public QWidget {
 public:
  using QWidget::QWidget;
  // Called at each paint, so the canvas holds no picture that could go stale; a null image leaves
  // just the background.
  std::function<QImage()> Picture;
  std::function<void(int x, int y)> OnCell;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QImage image = Picture ? Picture() : QImage();
    if (!image.isNull())
      p.drawImage(QRect(0, 0, image.width() * TTileForm::kCanvasScale,
                        image.height() * TTileForm::kCanvasScale),
                  image);
  }
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint() / (8 * TTileForm::kCanvasScale);
    if (OnCell) OnCell(at.x(), at.y());
  }
};

}  // namespace

// Draws tile t at 8 pixels per character, so a 2 x 2 tile gives a 16 x 16 image. The index is not
// checked here; callers pass one below the set's count.
QImage TileImage(const TCharsetDocument& doc, const TTileSet& set, int t) {
  QImage image(set.Width * 8, set.Height * 8, QImage::Format_RGB32);
  // Each character's color RAM value is the one of the cell that shows it now.
  std::array<uint8_t, 256> ram{};
  // A character that no cell shows keeps the value 0. Should several cells show it, the last one
  // in column order wins.
  for (int col = 0; col < kCellColumns; ++col)
    for (int row = 0; row < kCellRows; ++row)
      ram[size_t(CharacterAtCell(doc.ViewMode(), col, row))] = doc.ColorRAM[CellIndex(col, row)];
  const TCellLook look = LookOf(doc);
  for (int y = 0; y < set.Height; ++y)
    for (int x = 0; x < set.Width; ++x) {
      const int c = set.At(t, x, y);
      const uint8_t value = set.ColoredPerTile ? set.Tiles[size_t(t)].Color : ram[size_t(c)];
      // The pixel plane holds 32 characters per row: character 70 is in column 6, row 2, so its
      // pixels start at (48, 16).
      const int sx0 = 8 * (c % 32), sy0 = 8 * (c / 32);
      for (int py = 0; py < 8; ++py) {
        uint8_t rowSlots[3];
        // Colors are looked up by the row in the pixel plane, not in the tile, so they must be
        // worked out again for each pixel row of each character.
        RowSlotColors(look, sy0 + py, rowSlots);
        const TCellRowColors colors = CellRowColors(look, rowSlots, value);
        auto bit = [&](int i) { return doc.PixelPlane[PlaneIndex(sx0 + i, sy0 + py)]; };
        for (int px = 0; px < 8; ++px) {
          const TRgb rgb = PaletteColor(CellRowPixel(colors, bit, px));
          image.setPixel(8 * x + px, 8 * y + py, qRgb(rgb.r, rgb.g, rgb.b));
        }
      }
    }
  return image;
}

TTileForm::TTileForm(TTileHost& host, QWidget* parent)
    : QWidget(parent, kFloatingWindowFlags), FHost(host) {
  setObjectName("TileForm");
  setWindowTitle("Tiles");
  auto* layout = new QVBoxLayout(this);
  FList = new QListWidget(this);
  FList->setObjectName("lstTiles");
  FList->setViewMode(QListView::IconMode);
  FList->setIconSize(QSize(48, 48));
  FList->setResizeMode(QListView::Adjust);
  FList->setMovement(QListView::Static);
  FList->setMinimumSize(240, 120);
  layout->addWidget(FList);

  auto* canvas = new TTileCanvas(this);
  canvas->setObjectName("TileCanvas");
  // Sized for the largest tile so the layout stays put; a smaller tile fills only the top left
  // part.
  canvas->setFixedSize(kTileMaxSide * 8 * kCanvasScale, kTileMaxSide * 8 * kCanvasScale);
  canvas->Picture = [this] {
    const TCharsetDocument* doc = FHost.TileDocument();
    const int t = CurrentTile();
    // CurrentTile returns -1 when the document has no tile set, so the test of t also guards the
    // use of Tiles.
    return doc && t >= 0 ? TileImage(*doc, *doc->Tiles, t) : QImage();
  };
  canvas->OnCell = [this](int x, int y) { StampCell(x, y); };
  FCanvas = canvas;
  layout->addWidget(canvas);

  auto* buttons = new QHBoxLayout;
  auto* make = new QPushButton("From Selection", this);
  make->setObjectName("btnFromSelection");
  FDelete = new QPushButton("Delete", this);
  FDelete->setObjectName("btnDelete");
  FEarlier = new QPushButton("Earlier", this);
  FEarlier->setObjectName("btnEarlier");
  FLater = new QPushButton("Later", this);
  FLater->setObjectName("btnLater");
  for (QPushButton* b : {make, FDelete, FEarlier, FLater}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(make, &QPushButton::clicked, this, [this] { MakeTileFromSelection(); });
  connect(FDelete, &QPushButton::clicked, this, [this] { DeleteCurrentTile(); });
  connect(FEarlier, &QPushButton::clicked, this, [this] { MoveCurrentTile(-1); });
  connect(FLater, &QPushButton::clicked, this, [this] { MoveCurrentTile(+1); });

  auto* fields = new QHBoxLayout;
  fields->addWidget(new QLabel("Name", this));
  FName = new QLineEdit(this);
  FName->setObjectName("edtName");
  FName->setMaxLength(int(kTileNameMax));
  fields->addWidget(FName);
  fields->addWidget(new QLabel("Tag", this));
  FTag = new QSpinBox(this);
  FTag->setObjectName("spnTag");
  FTag->setRange(0, 255);
  fields->addWidget(FTag);
  layout->addLayout(fields);
  // Sent on Enter or loss of focus, not by setText, so filling the field in ShowCurrent needs no
  // guard here.
  connect(FName, &QLineEdit::editingFinished, this, [this] {
    const int t = CurrentTile();
    const std::string name = FName->text().toStdString();
    if (t >= 0) FHost.EditTiles([&](TSharedTileSet& s) { return RenameTile(s, t, name); });
  });
  // Unlike the name field, this signal also fires when ShowCurrent sets the value. Without the
  // flag, going from a tile tagged 5 to one tagged 9 would send the host an edit.
  connect(FTag, &QSpinBox::valueChanged, this, [this](int value) {
    const int t = CurrentTile();
    if (t >= 0 && !FRefreshing)
      FHost.EditTiles([&](TSharedTileSet& s) { return SetTileTag(s, t, uint8_t(value)); });
  });

  FMessage = new QLabel(this);
  FMessage->setObjectName("lblTileMessage");
  FMessage->setWordWrap(true);
  layout->addWidget(FMessage);

  // Clearing and filling the list also changes the row. ShowCurrent must not run then, as it
  // lowers FRefreshing at its end and would lift the guard halfway through Refresh.
  connect(FList, &QListWidget::currentRowChanged, this, [this] {
    if (!FRefreshing) ShowCurrent();
  });
  // Must come last, since it touches the list, buttons, fields and canvas made above.
  Refresh();
}

// The row is checked against the document because the list can lag behind it: with row 4 selected
// and only 4 tiles left, the result is -1 until the next Refresh.
int TTileForm::CurrentTile() const {
  const TCharsetDocument* doc = FHost.TileDocument();
  const int t = FList->currentRow();
  return doc && doc->Tiles && t >= 0 && t < doc->Tiles->Count() ? t : -1;
}

void TTileForm::SetCurrentTile(int t) {
  FList->setCurrentRow(t);
}

void TTileForm::Refresh() {
  FRefreshing = true;
  // Read before clear, which resets the current row.
  const int keep = FList->currentRow();
  FList->clear();
  const TCharsetDocument* doc = FHost.TileDocument();
  const int count = doc && doc->Tiles ? doc->Tiles->Count() : 0;
  for (int t = 0; t < count; ++t) {
    const QImage image = TileImage(*doc, *doc->Tiles, t);
    const QPixmap icon = QPixmap::fromImage(image.scaled(image.size() * 2));
    const std::string& name = doc->Tiles->Tiles[size_t(t)].Name;
    FList->addItem(new QListWidgetItem(
        QIcon(icon),
        QString::number(t) + (name.empty() ? "" : " " + QString::fromStdString(name))));
  }
  // Keeps the position, not the tile: after row 4 of 5 is deleted, row 3 is selected, and with no
  // earlier selection (-1) row 0 is. An empty list is skipped because clamp needs an upper bound
  // no lower than 0.
  if (count) FList->setCurrentRow(std::clamp(keep, 0, count - 1));
  FRefreshing = false;
  // Called directly because the row signals were ignored above, and an empty list must also clear
  // the fields.
  ShowCurrent();
}

void TTileForm::ShowCurrent() {
  FRefreshing = true;
  const TCharsetDocument* doc = FHost.TileDocument();
  const int t = CurrentTile();
  const int count = doc && doc->Tiles ? doc->Tiles->Count() : 0;
  FDelete->setEnabled(t >= 0);
  FEarlier->setEnabled(t > 0);
  FLater->setEnabled(t >= 0 && t + 1 < count);
  FName->setEnabled(t >= 0);
  FTag->setEnabled(t >= 0);
  FName->setText(t >= 0 ? QString::fromStdString(doc->Tiles->Tiles[size_t(t)].Name) : QString());
  FTag->setValue(t >= 0 ? doc->Tiles->Tiles[size_t(t)].Tag : 0);
  FRefreshing = false;
  FCanvas->update();
}

void TTileForm::Say(const QString& text) {
  FMessage->setText(text);
}
QString TTileForm::Message() const {
  return FMessage->text();
}

void TTileForm::MakeTileFromSelection() {
  int left, top, right, bottom;
  // The four bounds are uninitialised until this call succeeds.
  if (!FHost.SelectedCells(left, top, right, bottom)) return;
  const TCharsetDocument* doc = FHost.TileDocument();
  std::string why;
  const bool made = FHost.EditTiles([&](TSharedTileSet& s) {
    // An empty text means success; otherwise it is the reason shown to the user. Showing it either
    // way also clears an earlier message.
    why = AddTileFromCells(s, doc->ViewMode(), left, top, right, bottom);
    return why.empty();
  });
  Say(QString::fromStdString(why));
  // Selects the last tile as the new one. Its row must already be in the list, so the list has to
  // be refreshed before EditTiles returns.
  if (made) SetCurrentTile(FHost.TileDocument()->Tiles->Count() - 1);
}

void TTileForm::DeleteCurrentTile() {
  const int t = CurrentTile();
  if (t >= 0) FHost.EditTiles([&](TSharedTileSet& s) { return DeleteTile(s, t); });
}

void TTileForm::MoveCurrentTile(int by) {
  const int t = CurrentTile();
  if (t < 0) return;
  // The selection follows the moved tile, so pressing Later on tile 3 selects row 4 and a second
  // press moves the same tile on. The target is not range checked here; ShowCurrent disables the
  // buttons at the ends.
  if (FHost.EditTiles([&](TSharedTileSet& s) { return MoveTile(s, t, t + by); }))
    SetCurrentTile(t + by);
}

void TTileForm::StampCell(int x, int y) {
  const int t = CurrentTile(), c = FHost.FocusedCharacter();
  // A negative character means there is none to stamp, and must be stopped before the cast would
  // turn -1 into 255.
  if (t < 0 || c < 0) return;
  FHost.EditTiles([&](TSharedTileSet& s) { return SetTileCell(s, t, x, y, uint8_t(c)); });
}
