/*
 * Drives a live import dialog with synthetic key and focus events and checks what the offset
 * field, the format list and the file name give back. The fixture makes a new dialog for each test
 * and shows it active first, because the offset is tidied when focus leaves its field. One table
 * of typed text, shown text and value is run through both ways of ending an entry, Tab and Enter.
 * The last test calls a static function and needs no dialog.
 */
#include "shell/dialogs/ImportForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>
#include <vector>

namespace {

// The dialog is shown without exec(), so nothing waits for a click; focus moves only in an
// active window, so the test makes it active.
class ImportFormTest : public testing::Test {
 protected:
  void SetUp() override { ShowActive(); }
  void ShowActive() {
    Form.show();
    QApplication::setActiveWindow(&Form);
    QCoreApplication::processEvents();
  }
  // sendEvent delivers at once, so the target has handled both events when this returns and no
  // event loop is needed in between.
  void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
  }
  // Types text into the emptied offset field, as the user would after clicking into it.
  void TypeOffset(const QString& text) {
    Form.editOffset->setFocus(Qt::MouseFocusReason);
    // A failed ASSERT ends only this helper; the calling test goes on.
    ASSERT_TRUE(Form.editOffset->hasFocus());
    Form.editOffset->selectAll();
    Key(Form.editOffset, Qt::Key_Delete);
    for (QChar c : text) {
      // The key code is 0 because the line edit inserts the event's text, which keeps the case of
      // input such as "$fF".
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(Form.editOffset, &press);
    }
    // The field must take any text unchanged, so that "$12345" stands in full until it is tidied.
    ASSERT_EQ(Form.editOffset->text(), text);
  }

  TImportForm Form;
};

struct TOffsetCase {
  const char* Typed;
  const char* Shown;
  int64_t Value;
};

// Letters a to f without a "$" make the text hexadecimal, other stray characters are dropped
// ("1x2" gives 12), hexadecimal is cut to four digits ("$12345" gives $1234) and decimal stops at
// 65535.
const std::vector<TOffsetCase> kOffsetCases = {
    {"", "0", 0},
    {"$", "$0000", 0},
    {"12ab", "$12ab", 0x12ab},
    {"$12345", "$1234", 0x1234},
    {"99999", "65535", 65535},
    {"1x2", "12", 12},
    {"$fF", "$fF", 255},
    {"2048", "2048", 2048},
    {"$3800", "$3800", 0x3800},
    {"-5", "5", 5},
    {"zz", "0", 0},
    {"0x3800", "$3800", 0x3800},  // the C spelling of hexadecimal
    {"0X1f", "$1f", 0x1f},
};

TEST_F(ImportFormTest, StartsAtOffsetZeroWithPRG) {
  EXPECT_EQ(Form.windowTitle(), "Import");
  EXPECT_EQ(Form.editOffset->text(), "0");
  EXPECT_EQ(Form.FormatCode(), 1);
  EXPECT_TRUE(Form.btnImport->isDefault());
  EXPECT_EQ(Form.btnImport->text(), "&Import");
  EXPECT_EQ(Form.btnChangeFilename->text(), "&Change");
}

TEST_F(ImportFormTest, LeavingTheOffsetFieldNormalizesIt) {
  for (const TOffsetCase& c : kOffsetCases) {
    TypeOffset(c.Typed);
    Key(Form.editOffset, Qt::Key_Tab);
    EXPECT_FALSE(Form.editOffset->hasFocus());
    EXPECT_EQ(Form.editOffset->text(), c.Shown) << '"' << c.Typed << '"';
    EXPECT_EQ(Form.Offset(), c.Value) << '"' << c.Typed << '"';
  }
}

// Enter in the field closes the dialog before the field is left; the offset is read the same.
TEST_F(ImportFormTest, AcceptingNormalizesTheOffset) {
  for (const TOffsetCase& c : kOffsetCases) {
    // Accepting hid the dialog in the pass before, and a hidden field cannot take the focus that
    // TypeOffset asserts.
    ShowActive();
    TypeOffset(c.Typed);
    Key(Form.editOffset, Qt::Key_Return);
    EXPECT_EQ(Form.result(), QDialog::Accepted) << '"' << c.Typed << '"';
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.editOffset->text(), c.Shown) << '"' << c.Typed << '"';
    EXPECT_EQ(Form.Offset(), c.Value) << '"' << c.Typed << '"';
  }
}

TEST_F(ImportFormTest, AContextMenuDoesNotNormalize) {
  TypeOffset("12ab");
  // A popup takes the focus only for a while, so "12ab" must not turn into "$12ab" while its menu
  // is open.
  QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
  QCoreApplication::sendEvent(Form.editOffset, &popup);
  EXPECT_EQ(Form.editOffset->text(), "12ab");
}

TEST_F(ImportFormTest, AnOffsetThatIsNotANumberIsAConversionError) {
  TypeOffset("12ab");
  // Offset reads the text as it stands. Without Tab or Enter "12ab" has no "$" and fails as
  // decimal; once tidied it would read 0x12ab, 4779.
  EXPECT_THROW(Form.Offset(), std::invalid_argument);
}

TEST_F(ImportFormTest, CancelKeepsTheOffsetForTheNextUse) {
  TypeOffset("$0800");
  Key(Form.editOffset, Qt::Key_Tab);
  Form.btnCancel->click();
  EXPECT_EQ(Form.result(), QDialog::Rejected);
  Form.SetFile("/tmp/next.prg");
  Form.show();
  EXPECT_EQ(Form.editOffset->text(), "$0800");
  EXPECT_EQ(Form.Offset(), 2048);
}

TEST_F(ImportFormTest, FileNameSelectsTheFormat) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"/home/c64/GAME.prg", 1}, {"GAME.PRG", 1}, {"font.p00", 2},  {"disk.C64", 3},
      {"GAME.bin", 0},           {"GAME", 0},     {"dir.prg/x", 0},
  };
  for (const auto& [name, code] : cases) {
    // No extension stands for code 4, so each case proves that SetFile itself changed the format,
    // also where the result is 0.
    Form.SetFormatCode(4);
    Form.SetFile(name);
    EXPECT_EQ(Form.FileName(), name);
    EXPECT_EQ(Form.editFilename->text(), name);
    EXPECT_EQ(Form.FormatCode(), code) << name;
  }
}

TEST_F(ImportFormTest, FormatListOrderAndCodes) {
  const std::vector<std::pair<QString, int>> items = {
      {"PRG", 1}, {"P00", 2}, {"C64", 3}, {"CCS64 Freeze File", 4}, {"Raw Data", 0}};
  ASSERT_EQ(Form.cboFormat->count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Form.cboFormat->itemText(i), items[i].first);
    Form.cboFormat->setCurrentIndex(i);
    EXPECT_EQ(Form.FormatCode(), items[i].second);
  }
  // Codes are not list positions: raw data has code 0 but stands last, at 4, and code 4 stands at
  // 3.
  Form.SetFormatCode(0);
  EXPECT_EQ(Form.cboFormat->currentIndex(), 4);
  Form.SetFormatCode(4);
  EXPECT_EQ(Form.cboFormat->currentIndex(), 3);
  Form.SetFormatCode(5);
  Form.SetFormatCode(-1);
  EXPECT_EQ(Form.cboFormat->currentIndex(), 3);
}

TEST_F(ImportFormTest, ChangeTakesTheChosenFile) {
  Form.SetFile("first.prg");
  QString answer;
  // The answer is captured by reference, so assigning it below changes what the next click
  // returns.
  Form.ChooseFileName = [&answer] { return answer; };
  Form.btnChangeFilename->click();  // cancelled
  EXPECT_EQ(Form.FileName(), "first.prg");
  answer = "second.p00";
  Form.btnChangeFilename->click();
  EXPECT_EQ(Form.FileName(), "second.p00");
  EXPECT_EQ(Form.editFilename->text(), "second.p00");
  EXPECT_EQ(Form.FormatCode(), 2);
}

TEST(ImportFormFiles, ImportableExtensions) {
  EXPECT_TRUE(TImportForm::IsImportableFile("a.prg"));
  EXPECT_TRUE(TImportForm::IsImportableFile("a.P00"));
  EXPECT_TRUE(TImportForm::IsImportableFile("a.c64"));
  EXPECT_FALSE(TImportForm::IsImportableFile("a.txt"));
  EXPECT_FALSE(TImportForm::IsImportableFile("prg"));
}

}  // namespace
