/*
 * Drives an effects window against a fake host and checks what the window asks that host to do. A
 * test sets controls through the accessors, then fires a command through its action, its button or
 * the Enter key; the window calls RunEffect on the host, which appends the request to Host.Effects
 * before the call returns. Loops that look at the first entry must therefore empty the list on
 * each pass. The remaining tests check layout, limits and initial values.
 */
#include "shell/palettes/EffectsForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "shell/palettes/ColorForm.h"
#include "shell/palettes/FakePaletteHost.h"

namespace {

// Members are built top to bottom and destroyed in reverse, so Host and Colors outlive the Form
// that refers to them. GoogleTest makes a new fixture for each test, so the controls start from
// their initial values.
struct EffectsFormTest : testing::Test {
  TFakePaletteHost Host;
  TColorForm Colors{Host};
  TEffectsForm Form{Host, Colors};

  // A failed ASSERT_NE returns from this helper only, not from the test that called it, so the
  // caller goes on with the failure recorded.
  void Trigger(const char* action) {
    QAction* a = Form.findChild<QAction*>(action);
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
  }
  // sendEvent delivers before it returns, so the caller can check Host.Effects at once. A key
  // press that the target ignores goes on to its parent widgets.
  void PressEnter(QWidget* target) {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(target, &event);
  }
  QStringList Items(const char* group) {
    QStringList items;
    for (auto* radio : Form.findChild<QGroupBox*>(group)->findChildren<QRadioButton*>())
      items << radio->text();
    return items;
  }
};

TEST_F(EffectsFormTest, HasItsFixedSizeBeforeItIsFirstShown) {
  // A window sized only when first shown is resized after it was made, which turns the frame
  // position it was moved to into a client-area one (and its stored place creeps from run to
  // run under a window manager). Like the other floating windows it is sized when built.
  const QSize built = Form.size();
  EXPECT_EQ(Form.minimumSize(), built);
  EXPECT_EQ(Form.maximumSize(), built);
  EXPECT_EQ(built, Form.sizeHint());
  Form.move(300, 200);
  Form.show();
  EXPECT_EQ(Form.size(), built);
  EXPECT_EQ(Form.pos(), QPoint(300, 200));
  Form.hide();
}

TEST_F(EffectsFormTest, PagesAndControlsAreAsDesigned) {
  EXPECT_EQ(Form.windowTitle(), "Effects");
  EXPECT_EQ(Form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  auto* pages = Form.findChild<QTabWidget*>("PageControl");
  QStringList titles;
  for (int i = 0; i < pages->count(); ++i) titles << pages->tabText(i);
  EXPECT_EQ(titles, (QStringList{"General", "Shift", "Rotate", "Scale", "Justify"}));

  struct TSpin {
    const char* Name;
    int Min, Max, Value;
  };
  for (auto c : {TSpin{"spinFreeRotate", -360, 360, 0}, TSpin{"spinScaleNum", 1, 100, 1},
                 TSpin{"spinScaleDenom", 1, 100, 1}}) {
    auto* spin = Form.findChild<QSpinBox*>(c.Name);
    ASSERT_NE(spin, nullptr) << c.Name;
    EXPECT_EQ(spin->minimum(), c.Min) << c.Name;
    EXPECT_EQ(spin->maximum(), c.Max) << c.Name;
    EXPECT_EQ(spin->value(), c.Value) << c.Name;
  }
  EXPECT_EQ(Items("rgrpInsert"), (QStringList{"In Set", "Row", "In Row", "Column", "In Col"}));
  EXPECT_EQ(Items("rgrpOrigin"), (QStringList{"Upper Left", "Center"}));
  EXPECT_EQ(Items("rgrpAxis"), (QStringList{"X and Y", "X only", "Y only"}));
  EXPECT_EQ(Form.InsertMode(), 2);
  EXPECT_EQ(Form.ScaleOrigin(), 0);
  EXPECT_EQ(Form.ScaleAxis(), 0);
  EXPECT_TRUE(Form.findChild<QPushButton*>("btnFreeRotate")->isDefault());
  EXPECT_TRUE(Form.findChild<QPushButton*>("btnScale")->isDefault());
  EXPECT_EQ(Form.findChild<QPushButton*>("btnFreeRotate")->text(), "&Rotate");
}

TEST_F(EffectsFormTest, InsertListHasTwoColumns) {
  auto* box = Form.findChild<QGroupBox*>("rgrpInsert");
  auto* grid = qobject_cast<QGridLayout*>(box->layout());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->columnCount(), 2);
  const auto radios = box->findChildren<QRadioButton*>();
  int row, column, rowSpan, columnSpan;
  // Five items in two columns take three rows. Filled downwards, index 3 lands at row 0, column 1;
  // filled row by row it would land at row 1, column 1, which is why the row is checked too.
  grid->getItemPosition(grid->indexOf(radios[3]), &row, &column, &rowSpan, &columnSpan);
  EXPECT_EQ(column, 1);  // "Column" heads the second column
  EXPECT_EQ(row, 0);
}

// The request one command must produce. Dx, Dy, Wrap and Degrees are compared for each row, so a
// stray value there fails the test; Horizontal and Where are compared only for ekJustify and are
// filler in the other rows.
struct TCommandCase {
  const char* Action;
  int ActionId;
  TEffectKind Kind;
  int Dx, Dy;
  bool Wrap;
  int Degrees;
  bool Horizontal;
  int Where;
};

// Commands whose request is fixed. Opposite directions share one undo number, as the four shifts
// share 18, and differ in their parameters: y grows downwards, so Down is Dy 1, and Justify Bottom
// is Horizontal false with Where 1.
const TCommandCase kCommandCases[] = {
    {"actionShiftUp", 18, ekShift, 0, -1, false, 0, true, 0},
    {"actionShiftDown", 18, ekShift, 0, 1, false, 0, true, 0},
    {"actionShiftLeft", 18, ekShift, -1, 0, false, 0, true, 0},
    {"actionShiftRight", 18, ekShift, 1, 0, false, 0, true, 0},
    {"actionWrapUp", 19, ekShift, 0, -1, true, 0, true, 0},
    {"actionWrapDown", 19, ekShift, 0, 1, true, 0, true, 0},
    {"actionWrapLeft", 19, ekShift, -1, 0, true, 0, true, 0},
    {"actionWrapRight", 19, ekShift, 1, 0, true, 0, true, 0},
    {"actionFlipHorizontal", 20, ekFlipHorizontal, 0, 0, false, 0, true, 0},
    {"actionFlipVertical", 20, ekFlipVertical, 0, 0, false, 0, true, 0},
    {"actionRotateRight", 21, ekRotate, 0, 0, false, 90, true, 0},
    {"actionRotateLeft", 21, ekRotate, 0, 0, false, -90, true, 0},
    {"actionJustifyLeft", 40, ekJustify, 0, 0, false, 0, true, -1},
    {"actionJustifyHCenter", 40, ekJustify, 0, 0, false, 0, true, 0},
    {"actionJustifyRight", 40, ekJustify, 0, 0, false, 0, true, 1},
    {"actionJustifyTop", 40, ekJustify, 0, 0, false, 0, false, -1},
    {"actionJustifyVCenter", 40, ekJustify, 0, 0, false, 0, false, 0},
    {"actionJustifyBottom", 40, ekJustify, 0, 0, false, 0, false, 1},
    {"actionInvert", 22, ekInvert, 0, 0, false, 0, true, 0},
    {"actionClear", 17, ekClear, 0, 0, false, 0, true, 0},
};

TEST_F(EffectsFormTest, EachCommandAsksForItsEffectAndUndoStep) {
  for (const auto& c : kCommandCases) {
    SCOPED_TRACE(c.Action);
    Host.Effects.clear();
    // Through the button, as the user does.
    auto* button = Form.findChild<QPushButton*>(QString("btn") + (c.Action + 6));
    // The name looked up skips the six letters of "action", so actionShiftUp is found as
    // btnShiftUp; the two names must keep matching.
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(Host.Effects.size(), 1u);
    const TEffectRequest& r = Host.Effects[0];
    EXPECT_STREQ(r.Command, c.Action);
    EXPECT_EQ(r.ActionId, c.ActionId);
    EXPECT_EQ(r.Kind, c.Kind);
    EXPECT_EQ(r.Dx, c.Dx);
    EXPECT_EQ(r.Dy, c.Dy);
    EXPECT_EQ(r.Wrap, c.Wrap);
    EXPECT_EQ(r.Degrees, c.Degrees);
    if (c.Kind == ekJustify) {
      EXPECT_EQ(r.Horizontal, c.Horizontal);
      EXPECT_EQ(r.Where, c.Where);
    }
  }
}

TEST_F(EffectsFormTest, PictureButtonsHaveNoCaptionButATooltip) {
  auto* button = Form.findChild<QPushButton*>("btnWrapLeft");
  EXPECT_TRUE(button->text().isEmpty());
  EXPECT_FALSE(button->icon().isNull());
  EXPECT_EQ(button->toolTip(), "Wrap Left");
}

TEST_F(EffectsFormTest, FreeRotateByNoneOrAWholeTurnDoesNothing) {
  for (int degrees : {0, 360, -360}) {
    Form.SetFreeRotate(degrees);
    Trigger("actionFreeRotate");
  }
  // Nothing is cleared inside the loop, so one check covers all three angles.
  EXPECT_TRUE(Host.Effects.empty());
  Form.SetFreeRotate(45);
  Trigger("actionFreeRotate");
  ASSERT_EQ(Host.Effects.size(), 1u);
  EXPECT_EQ(Host.Effects[0].ActionId, 21);
  EXPECT_EQ(Host.Effects[0].Kind, ekRotate);
  EXPECT_EQ(Host.Effects[0].Degrees, 45);
}

TEST_F(EffectsFormTest, ScaleNToNDoesNothing) {
  // 3 : 3 rather than the initial 1 : 1, so the test depends on the two numbers being equal, not
  // on their being untouched.
  Form.SetScaleNum(3);
  Form.SetScaleDenom(3);
  Trigger("actionScale");
  EXPECT_TRUE(Host.Effects.empty());
}

TEST_F(EffectsFormTest, ScalePassesFactorOriginAndAxes) {
  struct TCase {
    int Num, Denom, Origin, Axis;
    double Factor;
    bool UpperLeft, X, Y;
  };
  // The fractions catch an integer division: 1 / 2 must arrive as 0.5, not 0. Axis 1 leaves only X
  // set, axis 2 only Y, and axis 0 both.
  for (auto c :
       {TCase{2, 1, 0, 1, 2.0, true, true, false}, TCase{1, 2, 1, 2, 0.5, false, false, true},
        TCase{3, 4, 0, 0, 0.75, true, true, true}}) {
    Host.Effects.clear();
    Form.SetScaleNum(c.Num);
    Form.SetScaleDenom(c.Denom);
    Form.SetScaleOrigin(c.Origin);
    Form.SetScaleAxis(c.Axis);
    Trigger("actionScale");
    ASSERT_EQ(Host.Effects.size(), 1u);
    const TEffectRequest& r = Host.Effects[0];
    EXPECT_EQ(r.ActionId, 24);
    EXPECT_EQ(r.Kind, ekScale);
    EXPECT_DOUBLE_EQ(r.Factor, c.Factor);
    EXPECT_EQ(r.UpperLeftOrigin, c.UpperLeft);
    EXPECT_EQ(r.ScaleX, c.X);
    EXPECT_EQ(r.ScaleY, c.Y);
  }
}

TEST_F(EffectsFormTest, InsertAndDeleteNameTheirStepByMode) {
  // Indexed by insert mode, which both commands read from the same radio group: mode 3 (Column)
  // must give 28 for Insert and 33 for Delete.
  const int insertIds[5] = {25, 26, 27, 28, 29}, deleteIds[5] = {30, 31, 32, 33, 34};
  for (int mode = 0; mode < 5; ++mode) {
    Host.Effects.clear();
    Form.SetInsertMode(mode);
    Trigger("actionInsert");
    Trigger("actionDelete");
    ASSERT_EQ(Host.Effects.size(), 2u);
    EXPECT_EQ(Host.Effects[0].Kind, ekInsertBlock);
    EXPECT_EQ(Host.Effects[0].ActionId, insertIds[mode]);
    EXPECT_EQ(Host.Effects[0].Mode, mode);
    EXPECT_EQ(Host.Effects[1].Kind, ekDeleteBlock);
    EXPECT_EQ(Host.Effects[1].ActionId, deleteIds[mode]);
    EXPECT_EQ(Host.Effects[1].Mode, mode);
  }
}

TEST_F(EffectsFormTest, FillUsesTheColorsWindowSlotAtTheMomentOfTheClick) {
  Trigger("actionFill");
  Colors.SelectSlot(1);  // $D021: document slot 0
  Trigger("actionFill");
  ASSERT_EQ(Host.Effects.size(), 2u);
  EXPECT_EQ(Host.Effects[0].ActionId, 35);
  EXPECT_EQ(Host.Effects[0].Kind, ekFill);
  // With no swatch chosen the slot is 3, the paint colour; the later selection affects only the
  // second request.
  EXPECT_EQ(Host.Effects[0].ColorSlot, 3);
  EXPECT_EQ(Host.Effects[1].ColorSlot, 0);
}

TEST_F(EffectsFormTest, WithoutADocumentEveryButtonIsDisabledAndDoesNothing) {
  Host.Active = false;
  // Called by hand because the test runs no event loop to do it; the buttons do not follow
  // Host.Active by themselves.
  Form.ActionListUpdate();
  // At the initial 0 a free rotation would do nothing even when enabled, and the final check would
  // prove less.
  Form.SetFreeRotate(45);
  const auto buttons = Form.findChildren<QPushButton*>();
  // The 20 commands of kCommandCases plus Free Rotate, Scale, Insert, Delete and Fill. The count
  // also keeps the loop from passing on an empty list.
  EXPECT_EQ(buttons.size(), 25);
  for (QPushButton* button : buttons) {
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    button->click();
  }
  for (QAction* action : Form.findChildren<QAction*>()) action->trigger();
  Form.SetActivePage(2);
  PressEnter(&Form);
  // The fake records an effect even while Active is false, so an empty list shows that the window
  // itself held the commands back.
  EXPECT_TRUE(Host.Effects.empty());

  Host.Active = true;
  Form.ActionListUpdate();
  EXPECT_TRUE(Form.findChild<QPushButton*>("btnJustifyBottom")->isEnabled());
}

TEST_F(EffectsFormTest, EnterRunsTheDefaultButtonOfThePageShown) {
  Form.SetFreeRotate(30);
  Form.SetScaleNum(2);
  Form.SetActivePage(0);  // General: no default button
  PressEnter(&Form);
  EXPECT_TRUE(Host.Effects.empty());

  Form.SetActivePage(2);  // Rotate; Enter typed in the angle field reaches the window
  PressEnter(Form.findChild<QSpinBox*>("spinFreeRotate"));
  Form.SetActivePage(3);  // Scale
  PressEnter(&Form);
  ASSERT_EQ(Host.Effects.size(), 2u);
  EXPECT_EQ(Host.Effects[0].Kind, ekRotate);
  EXPECT_EQ(Host.Effects[0].Degrees, 30);
  EXPECT_EQ(Host.Effects[1].Kind, ekScale);
  EXPECT_DOUBLE_EQ(Host.Effects[1].Factor, 2.0);
}

TEST_F(EffectsFormTest, SettersClampIntoTheirLists) {
  // An in-range value other than the initial 2 comes first, to show that the setter takes effect
  // before its clamping is tested.
  Form.SetInsertMode(3);
  EXPECT_EQ(Form.InsertMode(), 3);
  Form.SetInsertMode(9);
  EXPECT_EQ(Form.InsertMode(), 4);
  Form.SetScaleOrigin(-2);
  EXPECT_EQ(Form.ScaleOrigin(), 0);
  Form.SetScaleAxis(7);
  EXPECT_EQ(Form.ScaleAxis(), 2);
  Form.SetActivePage(12);
  EXPECT_EQ(Form.ActivePage(), 4);
  Form.SetActivePage(-1);
  EXPECT_EQ(Form.ActivePage(), 0);
  Form.SetScaleDenom(500);
  EXPECT_EQ(Form.ScaleDenom(), 100);
}

}  // namespace
