/*
 * Drives the colour window through a fake host and reads back its state, its geometry and its
 * painted pixels. The fixture builds a fresh host and form for each test; most tests set fields of
 * the host, act on the form by a call or a synthetic event, then look at what the form shows and
 * what the host recorded. Changes made straight in the host reach the shown or hidden widgets only
 * after RefreshSwatches, so the tests call it before checking visibility. The form is never shown
 * on screen: events are sent directly and pictures come from grab().
 */
#include "shell/palettes/ColorForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTimer>

#include "document/C64Palette.h"
#include "shell/palettes/FakePaletteHost.h"

namespace {

// Delivers the press synchronously, so its effects can be checked as soon as this returns. No
// release follows, which means the window has to act on the press alone.
void Press(QWidget* widget, QPoint pos) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), widget->mapToGlobal(QPointF(pos)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

QColor Palette(int index) {
  const TRgb c = PaletteColor(uint8_t(index));
  return QColor(c.r, c.g, c.b);
}

// Host is declared before Form because the form keeps a reference to it: members are built in this
// order and destroyed in reverse, so the host outlives the form. Selector belongs to the form.
struct ColorFormTest : testing::Test {
  TFakePaletteHost Host;
  TColorForm Form{Host};
  QWidget* Selector = Form.findChild<QWidget*>("ColorSelector");
};

TEST_F(ColorFormTest, WindowHasItsSwatchesSelectorAndTimer) {
  EXPECT_EQ(Form.windowTitle(), "Colors");
  // The group keeps its own 214 x 129; the material row is added under it.
  auto* group = Form.findChild<QGroupBox*>("grpColor");
  ASSERT_NE(group, nullptr);
  // The group sits 2 pixels in from the left, right and bottom edges: a geometry of 210 x 127 at
  // (2, 0) widens by 2 + 2 and grows by 2 to the expected 214 x 129.
  EXPECT_EQ(group->geometry().adjusted(-2, 0, 2, 2), QRect(0, 0, 214, 129));
  EXPECT_EQ(Form.size(), QSize(214, 129 + 26));
  for (const char* name : {"pnlColorRam", "pnlD021", "pnlD022", "pnlD023"}) {
    auto* swatch = Form.findChild<QWidget*>(name);
    ASSERT_NE(swatch, nullptr) << name;
    EXPECT_EQ(swatch->size(), QSize(35, 18)) << name;
  }
  ASSERT_NE(Selector, nullptr);
  EXPECT_EQ(Selector->size(), QSize(96, 96));
  auto* timer = Form.findChild<QTimer*>("BlinkTimer");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 350);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(Form.SelectedSlot(), 0);
  EXPECT_EQ(Form.Highlight(), 0);
}

// Doesn't use the fixture, since the application font must be set before a form is built for its
// layout to measure that font. The old font is put back at the end for the tests that follow.
TEST(ColorFormLayout, CaptionsSwatchesAndSelectorKeepApartInAnyFont) {
  const QFont before = QApplication::font();
  for (const int grow : {0, 3}) {
    QFont font = before;
    font.setPointSizeF(before.pointSizeF() + grow);
    QApplication::setFont(font);
    TFakePaletteHost host;
    host.Multicolor = true;
    TColorForm form(host);
    auto* group = form.findChild<QGroupBox*>("grpColor");
    auto* selector = form.findChild<QWidget*>("ColorSelector");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(form.rect().contains(group->geometry())) << grow;
    EXPECT_TRUE(group->contentsRect().contains(selector->geometry())) << grow;
    const std::pair<const char*, const char*> rows[] = {{"Color RAM", "pnlColorRam"},
                                                        {"$D021", "pnlD021"},
                                                        {"$D022", "pnlD022"},
                                                        {"$D023", "pnlD023"}};
    for (const auto& [caption, name] : rows) {
      const QLabel* label = nullptr;
      for (const QLabel* l : group->findChildren<QLabel*>())
        if (l->text() == caption) label = l;
      const QWidget* swatch = group->findChild<QWidget*>(name);
      ASSERT_NE(label, nullptr) << caption;
      ASSERT_NE(swatch, nullptr) << name;
      // The caption's text, not only its box, ends before the swatch, with a gap.
      const int textRight = label->x() + label->sizeHint().width();
      EXPECT_LE(textRight + 2, swatch->x()) << caption << " at grow " << grow;
      // A label narrower than its size hint would cut its caption off, even where the text clears
      // the swatch.
      EXPECT_GE(label->width(), label->sizeHint().width()) << caption << " at grow " << grow;
      // QRect::right() is x + width - 1, so a swatch 35 wide at x = 60 ends at 94 and the selector
      // would have to start at 97 or later.
      EXPECT_LT(swatch->geometry().right() + 2, selector->x()) << name << " at grow " << grow;
    }
  }
  QApplication::setFont(before);
}

TEST_F(ColorFormTest, WindowSlotsMapToDocumentColorSlots) {
  Host.Multicolor = true;
  const int expected[4] = {3, 0, 1, 2};
  // Runs downwards because slot 0 is selected at the start and selecting it again does nothing.
  // Starting at 3 makes each call, the last one to 0 included, a real change that sets the
  // highlight.
  for (int s : {3, 2, 1, 0}) {
    Form.SelectSlot(s);
    EXPECT_EQ(Form.CurrentColorSlot(), expected[s]) << s;
    EXPECT_EQ(Form.Highlight(), Host.SlotColors[expected[s]]) << s;
  }
}

TEST_F(ColorFormTest, HiResRefusesD022AndD023ButStillHighlightsAndResetsMerge) {
  Form.SelectSlot(1);
  // Without this change the highlight would already equal the slot's colour, and the test couldn't
  // tell whether the refused request below had updated it.
  Host.SlotColors[0] = 7;  // the $D021 colour changed since
  const int resets = Host.ResetUndoMergeCalls;
  Form.SelectSlot(2);
  EXPECT_EQ(Form.SelectedSlot(), 1);
  EXPECT_EQ(Form.Highlight(), 7);
  EXPECT_EQ(Host.ResetUndoMergeCalls, resets + 1);
  Form.SelectSlot(3);
  Form.SelectSlot(-1);
  EXPECT_EQ(Form.SelectedSlot(), 1);
}

TEST_F(ColorFormTest, MulticolorAllowsD022) {
  Host.Multicolor = true;
  Form.SelectSlot(2);
  EXPECT_EQ(Form.SelectedSlot(), 2);
  EXPECT_EQ(Form.Highlight(), Host.SlotColors[1]);
}

TEST_F(ColorFormTest, SelectingTheSelectedSlotDoesNothing) {
  Form.SelectSlot(0);
  EXPECT_EQ(Host.ResetUndoMergeCalls, 0);
  EXPECT_EQ(Form.Highlight(), 0);
}

TEST_F(ColorFormTest, ClickAt30x50PicksColor9ForTheSelectedSlot) {
  // Cells are 24 pixels wide and high, so (30, 50) lies in column 30 / 24 = 1 and row 50 / 24 = 2,
  // which is index 2 * 4 + 1 = 9.
  Press(Selector, {30, 50});
  EXPECT_EQ(Form.Highlight(), 9);
  ASSERT_EQ(Host.SetCalls.size(), 1u);
  EXPECT_EQ(Host.SetCalls[0].Slot, 3);  // Color RAM swatch: the paint colour
  EXPECT_EQ(Host.SetCalls[0].Color, 9);
  // The selected slot hasn't changed up to here, so this one reset comes from the palette click.
  EXPECT_EQ(Host.ResetUndoMergeCalls, 1);

  Form.SelectSlot(1);
  // The last pixel of the selector still belongs to the last cell: column 3, row 3, index 15.
  Press(Selector, {95, 95});
  EXPECT_EQ(Host.SetCalls.back().Slot, 0);
  EXPECT_EQ(Host.SetCalls.back().Color, 15);
}

// Under the C64 color RAM rule the Color RAM value also picks the kind of the cells it paints:
// the window says which, beside the swatch, and every one of the 16 values can be picked.
TEST_F(ColorFormTest, UnderTheC64RuleTheColorRamSwatchSaysTheKindOfCell) {
  auto* kind = Form.findChild<QLabel*>("lblColorRamKind");
  ASSERT_NE(kind, nullptr);
  struct {
    bool multicolor, rule, shown;
  } modes[] = {{false, false, false}, {true, false, false}, {false, true, false},
               {true, true, true}};
  for (const auto& m : modes) {
    Host.Multicolor = m.multicolor;
    Host.C64ColorRule = m.rule;
    Form.RefreshSwatches();
    // isHidden() tells whether the widget itself was hidden. isVisible() would be false in each
    // mode, because the window around it isn't shown.
    EXPECT_EQ(!kind->isHidden(), m.shown) << m.multicolor << m.rule;
  }
  const QWidget* swatch = Form.findChild<QWidget*>("pnlColorRam");
  EXPECT_FALSE(kind->geometry().intersects(Selector->geometry()));
  EXPECT_LE(kind->geometry().bottom(), swatch->geometry().top());  // right above the swatch
  EXPECT_EQ(kind->x(), swatch->x());
  const int w = Selector->width() / 4, h = Selector->height() / 4;
  for (int index = 0; index < 16; ++index) {
    // Aims at the middle of the cell: index 9 gives x = 1 * 24 + 12 = 36 and y = 2 * 24 + 12 = 60.
    // The last mode above left multicolor and the rule both on, which the kind label needs.
    Press(Selector, {(index % 4) * w + w / 2, (index / 4) * h + h / 2});
    EXPECT_EQ(Host.SlotColors[3], index);
    EXPECT_EQ(kind->text(), index < 8 ? "hi-res" : "multicolor") << index;
  }
  // The kind follows the value however it changed, at the next refresh.
  Host.SlotColors[3] = 3;
  Form.RefreshSwatches();
  EXPECT_EQ(kind->text(), "hi-res");
}

TEST_F(ColorFormTest, ClickingASwatchSelectsIt) {
  Press(Form.findChild<QWidget*>("pnlD021"), {5, 5});
  EXPECT_EQ(Form.SelectedSlot(), 1);
}

TEST_F(ColorFormTest, MulticolorSwatchesShowOnlyInMulticolor) {
  auto* d022 = Form.findChild<QWidget*>("pnlD022");
  EXPECT_TRUE(d022->isHidden());
  Host.Multicolor = true;
  Form.RefreshSwatches();
  EXPECT_FALSE(d022->isHidden());
  EXPECT_FALSE(Form.findChild<QWidget*>("pnlD023")->isHidden());
}

TEST_F(ColorFormTest, KeysGoToTheHostUnchanged) {
  // The host gets the event's text rather than its key code, so the case is kept: Qt::Key_Q with
  // "q" arrives as a small q.
  for (auto [key, text] : {std::pair{Qt::Key_Q, "q"}, {Qt::Key_3, "3"}, {Qt::Key_Z, "Z"}}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&Form, &event);
  }
  EXPECT_EQ(Host.Keys, (std::vector<QChar>{'q', '3', 'Z'}));
}

TEST_F(ColorFormTest, HighlightIsAnInsetSquareWhiteOnBlack) {
  // Cell 0 is black and gets a white mark, cell 5 gets a black one. Points are taken at the cell's
  // middle, 12 pixels in, and at 7 pixels in, which is just outside the mark.
  QImage image = Selector->grab().toImage();
  EXPECT_EQ(image.pixelColor(12, 12), QColor(Qt::white));  // cell 0, highlighted
  EXPECT_EQ(image.pixelColor(7, 12), Palette(0));          // outside the inset
  Form.SetHighlight(5);
  image = Selector->grab().toImage();
  EXPECT_EQ(image.pixelColor(24 + 12, 24 + 12), QColor(Qt::black));  // cell 5
  EXPECT_EQ(image.pixelColor(24 + 7, 24 + 12), Palette(5));
  EXPECT_EQ(image.pixelColor(12, 12), Palette(0));
  EXPECT_EQ(image.pixelColor(24, 30), QColor(Qt::black));  // the cell frame
}

TEST_F(ColorFormTest, SwatchesShowTheHostsColors) {
  const QImage ram = Form.findChild<QWidget*>("pnlColorRam")->grab().toImage();
  const QImage d021 = Form.findChild<QWidget*>("pnlD021")->grab().toImage();
  EXPECT_EQ(ram.pixelColor(17, 9), Palette(Host.SlotColors[3]));
  EXPECT_EQ(d021.pixelColor(17, 9), Palette(Host.SlotColors[0]));
}

TEST_F(ColorFormTest, BlinkTogglesTheSelectedBorder) {
  auto* ram = Form.findChild<QWidget*>("pnlColorRam");
  EXPECT_FALSE(Form.BlinkPhase());
  const QImage off = ram->grab().toImage();
  // Called directly rather than waiting 350 ms for the timer. Pixel (0, 9) is on the left edge,
  // halfway down the 18 pixel high swatch.
  Form.BlinkTimerTimer();
  EXPECT_TRUE(Form.BlinkPhase());
  EXPECT_EQ(ram->grab().toImage().pixelColor(0, 9), QColor(Qt::black));
  EXPECT_NE(off.pixelColor(0, 9), QColor(Qt::black));
}

}  // namespace

namespace {

TEST_F(ColorFormTest, TheMaterialRowShowsAndSetsTheFocusedCharactersMaterial) {
  auto* box = Form.findChild<QSpinBox*>("spnMaterial");
  auto* of = Form.findChild<QLabel*>("lblMaterialOf");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(of, nullptr);
  EXPECT_EQ(box->minimum(), 0);
  EXPECT_EQ(box->maximum(), 15);
  EXPECT_GE(box->geometry().top(), 129) << "under the group";
  EXPECT_LE(box->geometry().bottom(), Form.height());

  Host.Materials[0x41] = 7;
  Host.Focused = 0x41;
  Form.RefreshSwatches();
  EXPECT_TRUE(box->isEnabled());
  EXPECT_EQ(box->value(), 7);
  EXPECT_EQ(of->text(), "of $41 (65)");
  EXPECT_EQ(Host.Materials[0x41], 7) << "showing a value sets nothing";

  // Changing the value in code emits the same valueChanged signal as an edit by the user, so this
  // takes the path to the host.
  box->setValue(12);
  EXPECT_EQ(Host.Materials[0x41], 12);
  EXPECT_EQ(Host.Materials[0], 0);

  Host.Active = false;  // no document: nothing to show or set
  Form.RefreshSwatches();
  EXPECT_FALSE(box->isEnabled());
  EXPECT_EQ(of->text(), "");
}

}  // namespace
