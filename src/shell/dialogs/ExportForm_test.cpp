/*
 * Drives a real, shown TExportForm with key events and widget changes and checks what it displays
 * and hands out. The fixture shows the dialog and makes it active before each test, because the
 * tidying of the start address depends on focus really moving. Most checks read the widgets and
 * the getters side by side, so a list position, the address field and Options() cannot drift apart
 * unnoticed. One test carries the options on into BuildCharsetExport and checks the resulting
 * bytes.
 */
#include "shell/dialogs/ExportForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <stdexcept>
#include <vector>

#include "document/CharsetDocument.h"

namespace {

class ExportFormTest : public testing::Test {
 protected:
  void SetUp() override { ShowActive(); }
  // Focus is only given to a control of the active window, so the dialog is activated and the
  // pending events are handled before a test types anything.
  void ShowActive() {
    Form.show();
    QApplication::setActiveWindow(&Form);
    QCoreApplication::processEvents();
  }
  // Sends press and release straight to the widget. sendEvent delivers at once, so the effect can
  // be checked on the next line.
  void Key(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
  }
  // Replaces the whole text the way a user would and leaves the focus in the field, so it is not
  // tidied yet; a test that wants the tidied text sends Tab afterwards.
  void TypeStartAddress(const QString& text) {
    Form.editStartAddress->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(Form.editStartAddress->hasFocus());
    Form.editStartAddress->selectAll();
    Key(Form.editStartAddress, Qt::Key_Delete);
    // Key code 0 names no special key, so the line edit goes by the text of the event and inserts
    // the character.
    for (QChar c : text) Key(Form.editStartAddress, 0, QString(c));
    ASSERT_EQ(Form.editStartAddress->text(), text);
  }

  TExportForm Form;
};

TEST_F(ExportFormTest, StartsWithPRGAtFourThousandHex) {
  EXPECT_EQ(Form.windowTitle(), "Export");
  EXPECT_EQ(Form.Format(), efPRG);
  EXPECT_EQ(Form.cboFormat->currentText(), "PRG");
  EXPECT_EQ(Form.editStartAddress->text(), "$4000");
  EXPECT_TRUE(Form.editStartAddress->isEnabled());
  EXPECT_TRUE(Form.lblStartAddress->isEnabled());
  EXPECT_EQ(Form.StartAddress(), 0x4000);
  EXPECT_TRUE(Form.btnExport->isDefault());
}

TEST_F(ExportFormTest, StartAddressOnlyForPRG) {
  ASSERT_EQ(Form.cboFormat->count(), 7);
  EXPECT_EQ(Form.cboFormat->itemText(1), "Raw Data");
  Form.cboFormat->setCurrentIndex(1);  // as a choice in the list
  EXPECT_EQ(Form.Format(), efRaw);
  EXPECT_FALSE(Form.editStartAddress->isEnabled());
  EXPECT_FALSE(Form.lblStartAddress->isEnabled());
  // Seven entries take positions 0 to 6, so 7 is the first one past the end; neither it nor -1 may
  // disturb the raw data selection.
  Form.SetFormat(7);
  Form.SetFormat(-1);
  EXPECT_EQ(Form.Format(), efRaw);
  Form.SetFormat(0);
  EXPECT_EQ(Form.cboFormat->currentIndex(), 0);
  EXPECT_TRUE(Form.editStartAddress->isEnabled());
  EXPECT_TRUE(Form.lblStartAddress->isEnabled());
}

TEST_F(ExportFormTest, FileNameSelectsTheFormat) {
  const std::vector<std::pair<const char*, TExportFormat>> cases = {
      {"GAME.prg", efPRG}, {"/tmp/GAME.PRG", efPRG}, {"GAME.bin", efRaw},
      {"GAME", efRaw},     {"GAME.p00", efRaw},      {"GAME.prg.bak", efRaw},
  };
  for (const auto& [name, format] : cases) {
    // Starts from the opposite format, so a SetFile that left the format alone would fail in each
    // case.
    Form.SetFormat(format == efPRG ? efRaw : efPRG);
    Form.SetFile(name);
    EXPECT_EQ(Form.FileName(), name);
    EXPECT_EQ(Form.editFilename->text(), name);
    EXPECT_EQ(Form.Format(), format) << name;
    EXPECT_EQ(Form.editStartAddress->isEnabled(), format == efPRG) << name;
  }
}

// The source formats follow the two binary ones, so positions 0 and 1 mean what they always did.
TEST_F(ExportFormTest, SourceFormatsFollowTheBinaryOnes) {
  const std::vector<std::pair<TExportFormat, const char*>> items = {
      {efPRG, "PRG"},           {efRaw, "Raw Data"},          {efAcme, "ACME Source"},
      {efKickAss, "KickAssembler Source"}, {efCa65, "ca65 Source"}, {ef64tass, "64tass Source"},
      {efC, "C Source"}};
  for (const auto& [format, caption] : items) {
    EXPECT_EQ(Form.cboFormat->itemText(format), caption);
    Form.cboFormat->setCurrentIndex(format);
    EXPECT_EQ(Form.Format(), format) << caption;
    EXPECT_EQ(Form.Options().Format, format) << caption;
    EXPECT_EQ(Form.editStartAddress->isEnabled(), format == efPRG) << caption;
  }
  // A chosen source format stays for a name that is not ".prg"; ".prg" still means PRG.
  Form.SetFormat(efCa65);
  Form.SetFile("font.s");
  EXPECT_EQ(Form.Format(), efCa65);
  Form.SetFile("font.prg");
  EXPECT_EQ(Form.Format(), efPRG);
  Form.SetFile("font.s");
  // Raw data and not ca65: the ".prg" name in between replaced the source format, and it is not
  // brought back.
  EXPECT_EQ(Form.Format(), efRaw);
}

TEST_F(ExportFormTest, LeavingTheStartAddressReadsCHexAsDollarHex) {
  TypeStartAddress("0x3800");
  Key(Form.editStartAddress, Qt::Key_Tab);
  EXPECT_EQ(Form.editStartAddress->text(), "$3800");
  EXPECT_EQ(Form.StartAddress(), 0x3800);
  // Confirmed without leaving the field, the text is read the same way.
  TypeStartAddress("0x2000");
  // The field still shows "0x2000" here, so the reading itself has to accept the C prefix, not
  // just the tidying.
  EXPECT_EQ(Form.StartAddress(), 0x2000);
}

TEST_F(ExportFormTest, CharCountLabel) {
  EXPECT_TRUE(Form.lblNormalize->font().bold());
  // 1 and 2 lie on either side of the switch from singular to plural.
  const std::vector<std::pair<int, const char*>> cases = {
      {1, "1 char"}, {2, "2 chars"}, {255, "255 chars"}, {256, "256 chars"}};
  for (const auto& [count, text] : cases) {
    Form.SetCharCount(count);
    EXPECT_EQ(Form.lblNormalize->text(), text);
  }
}

TEST_F(ExportFormTest, LeavingTheStartAddressNormalizesIt) {
  // Each pair is typed text and tidied text. Hexadecimal is cut after four digits ("$12345" to
  // "$1234"), decimal is limited to 65535, letters a to f without a "$" make the text hexadecimal,
  // a stray "x" is dropped ("8x1" to "81"), and an empty field becomes 0.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"2049", "2049"}, {"$12345", "$1234"}, {"abc", "$abc"}, {"99999", "65535"},
      {"", "0"},        {"$", "$0000"},      {"8x1", "81"},
  };
  for (const auto& [typed, shown] : cases) {
    TypeStartAddress(typed);
    // Tab moves the focus to another control of the dialog, which counts as leaving the field; the
    // text is tidied during this call.
    Key(Form.editStartAddress, Qt::Key_Tab);
    EXPECT_FALSE(Form.editStartAddress->hasFocus());
    EXPECT_EQ(Form.editStartAddress->text(), shown) << '"' << typed << '"';
  }
}

TEST_F(ExportFormTest, OptionsAreHandedOut) {
  TypeStartAddress("2049");
  Form.chkNormalize->setChecked(true);
  Form.chkColorRAM->setChecked(true);
  TExportOptions o = Form.Options();
  EXPECT_EQ(o.Format, efPRG);
  EXPECT_EQ(o.StartAddress, 2049);
  EXPECT_TRUE(o.Normalize);
  EXPECT_FALSE(o.ScreenData);
  EXPECT_TRUE(o.ColorRAM);
  EXPECT_FALSE(o.LineColors);

  Form.chkNormalize->setChecked(false);
  Form.chkScreenData->setChecked(true);
  Form.chkColorLines->setChecked(true);
  // The start address stays "2049" in its disabled field, so Options() still reads it for raw data
  // without throwing.
  Form.SetFormat(efRaw);
  o = Form.Options();
  EXPECT_EQ(o.Format, efRaw);
  EXPECT_FALSE(o.Normalize);
  EXPECT_TRUE(o.ScreenData);
  EXPECT_TRUE(o.ColorRAM);
  EXPECT_TRUE(o.LineColors);
}

// A start address typed and confirmed with Enter is read as typed: a text that is not a number
// is the conversion error that ends the export before anything is written.
TEST_F(ExportFormTest, AStartAddressThatIsNotANumberIsAConversionError) {
  TypeStartAddress("12ab");
  Key(Form.editStartAddress, Qt::Key_Return);
  // The dialog closes as accepted without checking the number; the error only appears when the
  // value is read. Enter does not move the focus to another control first, so "12ab" has not been
  // tidied into something readable.
  EXPECT_EQ(Form.result(), QDialog::Accepted);
  EXPECT_THROW(Form.StartAddress(), std::invalid_argument);
  EXPECT_THROW(Form.Options(), std::invalid_argument);
}

TEST_F(ExportFormTest, OptionsDriveTheExportBytes) {
  auto doc = std::make_unique<TCharsetDocument>();
  TypeStartAddress("$4000");
  Key(Form.editStartAddress, Qt::Key_Tab);
  Form.chkScreenData->setChecked(true);
  std::vector<uint8_t> bytes = BuildCharsetExport(*doc, Form.Options());
  // Two bytes of load address, 256 characters of 8 bytes each, and 256 bytes of screen data.
  ASSERT_EQ(bytes.size(), 2u + 2048u + 256u);
  // The address is stored low byte first: $4000 gives 0x00, then 0x40.
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[1], 0x40);

  Form.SetFormat(efRaw);
  Form.chkScreenData->setChecked(false);
  // Raw data has no load address, and with the screen data off only the 256 * 8 character bytes
  // remain.
  EXPECT_EQ(BuildCharsetExport(*doc, Form.Options()).size(), 2048u);
}

TEST_F(ExportFormTest, ChangeTakesTheChosenFile) {
  Form.SetFile("a.bin");
  QString answer;
  // Captures by reference, so the test can change the answer between clicks: empty first, as after
  // a cancelled file dialog, then a name.
  Form.ChooseFileName = [&answer] { return answer; };
  Form.btnChangeFilename->click();
  EXPECT_EQ(Form.FileName(), "a.bin");
  answer = "b.prg";
  Form.btnChangeFilename->click();
  EXPECT_EQ(Form.FileName(), "b.prg");
  EXPECT_EQ(Form.Format(), efPRG);
}

}  // namespace

namespace {

TEST_F(ExportFormTest, IncludeTilesIsOfferedOnlyForASetWithTiles) {
  QCheckBox* tiles = Form.findChild<QCheckBox*>("chkTiles");
  ASSERT_NE(tiles, nullptr);
  EXPECT_FALSE(tiles->isEnabled());
  // setChecked works on a disabled box as well, which leaves a mark that must not count until
  // there are tiles.
  tiles->setChecked(true);
  EXPECT_FALSE(Form.Options().Tiles) << "no tiles, none written";
  Form.SetTileCount(3);
  EXPECT_TRUE(tiles->isEnabled());
  EXPECT_EQ(tiles->text(), "Include Tiles (3)");
  EXPECT_TRUE(Form.Options().Tiles);
  Form.SetTileCount(0);
  // The box is still checked from above; the count of 0 alone keeps the tiles out.
  EXPECT_FALSE(Form.Options().Tiles);
}

}  // namespace
