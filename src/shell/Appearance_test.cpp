// The options dialog's Appearance: the desktop's palette by default, a light or a dark one when
// chosen, and back; kept in the preferences like every option.
#include "shell/Appearance.h"

#include <QComboBox>
#include <QPalette>

#include "shell/ShellFixture_test.h"
#include "shell/dialogs/OptionsForm.h"

namespace {

class AppearanceTest : public ShellTest {
 protected:
  void TearDown() override {
    ApplyAppearance(apSystem);  // the palette is the whole application's
    ShellTest::TearDown();
  }
  void Choose(int index) {
    Prompts.DialogHandler = [index](QDialog* dialog) {
      dialog->show();
      static_cast<TOptionsForm*>(dialog)->cboAppearance->setCurrentIndex(index);
      dialog->hide();
      return int(QDialog::Accepted);
    };
    Main->Action("actionOptions")->trigger();
  }
  static int Lightness(QPalette::ColorRole role) {
    return QApplication::palette().color(role).lightness();
  }
};

TEST_F(AppearanceTest, SystemLightAndDark) {
  const QPalette desktop = QApplication::palette();
  EXPECT_EQ(Main->GlobalOptions().Appearance, 0);
  EXPECT_EQ(Main->EnsureOptionsForm().cboAppearance->itemText(0), "System");
  Choose(2);
  EXPECT_EQ(Main->GlobalOptions().Appearance, 2);
  EXPECT_LT(Lightness(QPalette::Window), 80);
  EXPECT_LT(Lightness(QPalette::Base), 80);
  EXPECT_GT(Lightness(QPalette::WindowText), 180);
  Choose(1);
  EXPECT_GT(Lightness(QPalette::Window), 180);
  EXPECT_LT(Lightness(QPalette::WindowText), 80);
  Choose(0);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), desktop.color(QPalette::Window));
  EXPECT_EQ(QApplication::palette().color(QPalette::Text), desktop.color(QPalette::Text));
  // Out of range from the preferences: held inside.
  TGlobalOptions o = Main->GlobalOptions();
  o.Appearance = 7;
  Main->SetGlobalOptions(o);
  EXPECT_EQ(Main->GlobalOptions().Appearance, 2);
  EXPECT_EQ(CurrentAppearance(), apDark);
}

}  // namespace
