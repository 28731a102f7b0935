// The effects window driven as the user does it, on the active document: each button runs its
// effect on the working area and records its undo step first; the steps that would change
// nothing record nothing; without a document nothing is enabled.
#include <QPushButton>
#include <QSpinBox>
#include <functional>

#include "shell/ShellFixture_test.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/EffectsForm.h"

namespace {

// Runs effects through the buttons of the effects window and reads the results from the active
// document: its pixels and the caption of its Undo action.
class EffectsCommandsTest : public ShellTest {
 protected:
  // A document whose focus cell (2, 1), the working area, holds an asymmetric little picture
  // off every centre line, with a neighbour pixel outside that no effect may touch.
  TMDIChild* Picture() {
    TMDIChild* child = New();
    TCharsetDocument& doc = child->Document();
    // Relative to the cell's corner (16, 8) these are (1, 1), (2, 2), (2, 3) and (3, 3).
    for (auto [x, y] : {std::pair{17, 9}, {18, 10}, {18, 11}, {19, 11}}) doc.SetBit(x, y, 1);
    // One column right of the working area, so an effect that spills over its right edge shows up
    // when whole planes are compared.
    doc.SetBit(24, 8, 1);  // cell (3, 1)
    child->CharsetGrid()->SetCharFocus(2, 1);
    return child;
  }
  void Click(const char* button) {
    // Brings the buttons' enabled states up to date with the active document first, since click()
    // does nothing on a disabled button.
    Main->EnsureEffectsForm().ActionListUpdate();
    auto* b = Main->EnsureEffectsForm().findChild<QPushButton*>(button);
    // A fatal failure leaves only this helper; the calling test goes on.
    ASSERT_NE(b, nullptr) << button;
    b->click();
  }
  QSpinBox* Spin(const char* name) { return Main->EnsureEffectsForm().findChild<QSpinBox*>(name); }
  // The caption is refreshed before it is read. With nothing to undo it is "&Undo " with the
  // trailing space.
  static QString UndoCaption(TMDIChild* child) {
    child->ActionListUpdate();
    return child->Action("actionUndo")->text();
  }
  // Cell (2, 1) in pixels with both ends included: 2 * 8 = 16 to 23 across, 1 * 8 = 8 to 15 down.
  static constexpr TPixelArea kArea{16, 8, 23, 15};
};

// One button, the name its undo step must carry, and the direct TEffects call whose result the
// click has to match.
struct TEffectCase {
  const char* Button;
  const char* Caption;
  std::function<void(TEffects&, TCharsetDocument&)> Expected;
};

TEST_F(EffectsCommandsTest, EachButtonRunsItsEffectOnTheWorkingAreaAfterItsUndoStep) {
  const TEffectCase cases[] = {
      {"btnShiftUp", "Shift",
       [](TEffects& e, TCharsetDocument& d) { e.ShiftArea(d, kArea, 0, -1, false); }},
      {"btnShiftDown", "Shift",
       [](TEffects& e, TCharsetDocument& d) { e.ShiftArea(d, kArea, 0, 1, false); }},
      {"btnShiftLeft", "Shift",
       [](TEffects& e, TCharsetDocument& d) { e.ShiftArea(d, kArea, -1, 0, false); }},
      {"btnShiftRight", "Shift",
       [](TEffects& e, TCharsetDocument& d) { e.ShiftArea(d, kArea, 1, 0, false); }},
      {"btnWrapUp", "Wrap",
       [](TEffects& e, TCharsetDocument& d) { e.ShiftArea(d, kArea, 0, -1, true); }},
      {"btnWrapDown", "Wrap",
       [](TEffects& e, TCharsetDocument& d) { e.ShiftArea(d, kArea, 0, 1, true); }},
      {"btnWrapLeft", "Wrap",
       [](TEffects& e, TCharsetDocument& d) { e.ShiftArea(d, kArea, -1, 0, true); }},
      {"btnWrapRight", "Wrap",
       [](TEffects& e, TCharsetDocument& d) { e.ShiftArea(d, kArea, 1, 0, true); }},
      {"btnFlipHorizontal", "Flip",
       [](TEffects& e, TCharsetDocument& d) { e.FlipAreaHorizontal(d, kArea); }},
      {"btnFlipVertical", "Flip",
       [](TEffects& e, TCharsetDocument& d) { e.FlipAreaVertical(d, kArea); }},
      {"btnRotateRight", "Rotate",
       [](TEffects& e, TCharsetDocument& d) { e.RotateArea(d, kArea, 90); }},
      {"btnRotateLeft", "Rotate",
       [](TEffects& e, TCharsetDocument& d) { e.RotateArea(d, kArea, -90); }},
      {"btnJustifyLeft", "Justify",
       [](TEffects& e, TCharsetDocument& d) { e.JustifyArea(d, kArea, true, -1); }},
      {"btnJustifyHCenter", "Justify",
       [](TEffects& e, TCharsetDocument& d) { e.JustifyArea(d, kArea, true, 0); }},
      {"btnJustifyRight", "Justify",
       [](TEffects& e, TCharsetDocument& d) { e.JustifyArea(d, kArea, true, 1); }},
      {"btnJustifyTop", "Justify",
       [](TEffects& e, TCharsetDocument& d) { e.JustifyArea(d, kArea, false, -1); }},
      {"btnJustifyVCenter", "Justify",
       [](TEffects& e, TCharsetDocument& d) { e.JustifyArea(d, kArea, false, 0); }},
      {"btnJustifyBottom", "Justify",
       [](TEffects& e, TCharsetDocument& d) { e.JustifyArea(d, kArea, false, 1); }},
      {"btnInvert", "Invert", [](TEffects& e, TCharsetDocument& d) { e.InvertArea(d, kArea); }},
      {"btnClear", "Clear", [](TEffects& e, TCharsetDocument& d) { e.ClearArea(d, kArea); }},
      {"btnFill", "Fill Selection",
       [](TEffects& e, TCharsetDocument& d) { e.FillArea(d, kArea, 3); }},
      // The insert mode starts at "In Row".
      {"btnInsert", "Insert In Row",
       [](TEffects& e, TCharsetDocument& d) { e.InsertBlock(d, 2, 2, 1); }},
      {"btnDelete", "Delete From Row",
       [](TEffects& e, TCharsetDocument& d) { e.DeleteBlock(d, 2, 2, 1); }},
  };
  Main->EnsureColorForm().SelectSlot(0);  // window slot 0 is the color RAM, document slot 3
  for (const TEffectCase& c : cases) {
    // A new document for each button, so the caption and the single Undo below concern that
    // button's step alone.
    TMDIChild* child = Picture();
    auto expected = std::make_unique<TCharsetDocument>();
    // Only the pixels are copied, and only they are compared.
    expected->PixelPlane = child->Document().PixelPlane;
    TEffects effects;
    c.Expected(effects, *expected);
    // Guards the comparison below: if the effect left this picture as it was, a button that did
    // nothing would pass.
    ASSERT_NE(expected->PixelPlane, child->Document().PixelPlane) << c.Button;

    Click(c.Button);
    EXPECT_EQ(child->Document().PixelPlane, expected->PixelPlane) << c.Button;
    EXPECT_EQ(UndoCaption(child), QString("&Undo ") + c.Caption) << c.Button;
    child->Undo();
    // One pixel that was set and one that was clear, so Undo has to bring back both kinds.
    EXPECT_EQ(child->Document().GetBit(17, 9), 1) << c.Button;
    EXPECT_EQ(child->Document().GetBit(16, 8), 0) << c.Button;
  }
}

TEST_F(EffectsCommandsTest, FreeRotateOfNoneOrAWholeTurnRecordsNothing) {
  TMDIChild* child = Picture();
  const TPixelPlane before = child->Document().PixelPlane;
  // No turn and a whole turn either way must leave the history empty, not merely the pixels
  // unchanged.
  for (int degrees : {0, 360, -360}) {
    Spin("spinFreeRotate")->setValue(degrees);
    Click("btnFreeRotate");
    EXPECT_EQ(UndoCaption(child), "&Undo ") << degrees;
    EXPECT_EQ(child->Document().PixelPlane, before) << degrees;
  }
  Spin("spinFreeRotate")->setValue(45);
  Click("btnFreeRotate");
  EXPECT_EQ(UndoCaption(child), "&Undo Rotate");
  // The document still held the original pixels when the 45 degrees were applied, so the same turn
  // of a copy of them gives the expected plane.
  auto expected = std::make_unique<TCharsetDocument>();
  expected->PixelPlane = before;
  TEffects effects;
  effects.RotateArea(*expected, kArea, 45);
  EXPECT_EQ(child->Document().PixelPlane, expected->PixelPlane);
  // A later whole turn leaves the caption as the 45 degrees left it.
  Spin("spinFreeRotate")->setValue(360);
  // Steps of the same kind can merge. Without this, a step wrongly recorded for the whole turn
  // could join the 45-degree one, and the single Undo would restore the original all the same. Now
  // such a step would stand alone, and Undo would leave the picture rotated.
  child->ResetUndoMerge();
  Click("btnFreeRotate");
  child->Undo();
  EXPECT_EQ(child->Document().PixelPlane, before);
}

TEST_F(EffectsCommandsTest, ScaleOfEqualNumbersRecordsNothingAndTheAxisIsHonoured) {
  TMDIChild* child = Picture();
  const TPixelPlane before = child->Document().PixelPlane;
  // 3 / 3 is a factor of 1, which changes nothing and so must record nothing.
  Spin("spinScaleNum")->setValue(3);
  Spin("spinScaleDenom")->setValue(3);
  Click("btnScale");
  EXPECT_EQ(UndoCaption(child), "&Undo ");
  EXPECT_EQ(child->Document().PixelPlane, before);

  Spin("spinScaleNum")->setValue(2);
  Spin("spinScaleDenom")->setValue(1);
  Main->EnsureEffectsForm().SetScaleAxis(1);  // X only
  Click("btnScale");
  EXPECT_EQ(UndoCaption(child), "&Undo Scale");
  auto expected = std::make_unique<TCharsetDocument>();
  expected->PixelPlane = before;
  TEffects effects;
  // The factor is the quotient of the two spin boxes, 2 / 1 = 2.0.
  effects.ScaleArea(*expected, kArea, true, true, false, 2.0);
  EXPECT_EQ(child->Document().PixelPlane, expected->PixelPlane);
}

TEST_F(EffectsCommandsTest, InsertModeNamesTheStepAndTwoInvertsAreOneStep) {
  // The starting mode, under which btnInsert records "Insert In Row" in the test of all buttons.
  EXPECT_EQ(Main->EnsureEffectsForm().InsertMode(), 2);
  TMDIChild* child = Picture();
  Main->EnsureEffectsForm().SetInsertMode(3);  // "Column"
  Click("btnInsert");
  EXPECT_EQ(UndoCaption(child), "&Undo Insert Column");
  child->Undo();

  // Taken after the insert was undone, so it holds the picture as first drawn and the history is
  // empty again.
  const TPixelPlane before = child->Document().PixelPlane;
  Click("btnInvert");
  // If the two clicks were separate steps, one Undo would leave the picture inverted and the
  // caption at "&Undo Invert".
  Click("btnInvert");
  EXPECT_EQ(UndoCaption(child), "&Undo Invert");
  child->Undo();
  EXPECT_EQ(child->Document().PixelPlane, before);
  EXPECT_EQ(UndoCaption(child), "&Undo ");
}

TEST_F(EffectsCommandsTest, WithoutADocumentEveryButtonIsDisabled) {
  Main->EnsureEffectsForm().ActionListUpdate();
  const QList<QPushButton*> buttons = Main->EnsureEffectsForm().findChildren<QPushButton*>();
  // Without a lower bound, an empty list would let both loops pass without checking a button.
  ASSERT_GE(buttons.size(), 20);
  for (QPushButton* b : buttons) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  New();
  // The same button objects are checked again: opening a document and refreshing the states must
  // be enough to enable them.
  Main->EnsureEffectsForm().ActionListUpdate();
  for (QPushButton* b : buttons) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

}  // namespace
