/*
 * Drives the Export Screen dialog through its public setters and controls and checks what it
 * reports back: the lists it offers, the choice each part keeps, the effect of a file name, and
 * the options or the exception that Options() yields. Each test works on a dialog of its own,
 * shown by the fixture. The table-driven tests run their rows one after another on that same
 * dialog, so a row first sets the part and format it depends on, or puts back the field it
 * changed.
 */
#include "shell/dialogs/ScreenExportForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace {

using P = TScreenExportPart;

// The dialog remembers its choices by design; a member of the fixture is made anew for each test,
// so nothing one test chooses reaches the next.
class ScreenExportFormTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.show();
    // Delivers the events that showing the dialog has queued before a test looks at the controls.
    QCoreApplication::processEvents();
  }
  // Reads the captions in list order, so comparing the result checks their number and order as
  // well as their texts.
  QStringList Formats() const {
    QStringList items;
    for (int i = 0; i < Form.cboFormat->count(); ++i) items << Form.cboFormat->itemText(i);
    return items;
  }

  TScreenExportForm Form;
};

// The defaults form a usable export as they stand: the text "$0400" must also parse, to 0x0400,
// where the C64 has its screen memory after power-on.
TEST_F(ScreenExportFormTest, StartsWithTheScreenCodesAsAPrgForScreenMemory) {
  EXPECT_EQ(Form.windowTitle(), "Export Screen");
  EXPECT_EQ(Form.Part(), P::Codes);
  EXPECT_EQ(Form.cboFormat->currentText(), "PRG");
  EXPECT_EQ(Form.editStartAddress->text(), "$0400");
  EXPECT_TRUE(Form.editStartAddress->isEnabled());
  EXPECT_FALSE(Form.editLabelPrefix->isEnabled());
  EXPECT_FALSE(Form.editSegment->isEnabled());
  EXPECT_FALSE(Form.chkBorder->isEnabled());
  EXPECT_TRUE(Form.btnExport->isDefault());
  EXPECT_EQ(Form.Options().StartAddress, 0x0400);
}

// Each part offers what it can be written as, and comes back on the format it had last.
TEST_F(ScreenExportFormTest, EachPartOffersItsFormatsAndKeepsItsChoice) {
  // Built from the same caption table the program uses, so the expected list follows when a format
  // is added there.
  QStringList data;
  for (const char* caption : kExportFormatCaptions) data << caption;
  const struct {
    P Part;
    QStringList Formats;
  } parts[] = {
      {P::Codes, data}, {P::Colors, data}, {P::Picture, {"PNG", "BMP"}}, {P::Viewer, {"PRG"}}};
  for (const auto& part : parts) {
    // Goes through the combo box instead of SetPart(), so the signal path a user's choice takes is
    // covered too.
    Form.cboPart->setCurrentIndex(int(part.Part));  // as a choice in the list
    EXPECT_EQ(Form.Part(), part.Part);
    EXPECT_EQ(Formats(), part.Formats) << int(part.Part);
    EXPECT_EQ(Form.cboFormat->isEnabled(), part.Formats.size() > 1) << int(part.Part);
    EXPECT_EQ(Form.chkBorder->isEnabled(), part.Part == P::Picture) << int(part.Part);
  }
  // Leaves the codes on ca65 and the picture on BMP, then visits the color RAM, which was never
  // changed and must still be on PRG. A single format position shared by the parts would fail
  // here.
  Form.SetPart(P::Codes);
  Form.cboFormat->setCurrentIndex(efCa65);
  Form.SetPart(P::Picture);
  Form.cboFormat->setCurrentIndex(1);
  Form.SetPart(P::Colors);
  EXPECT_EQ(Form.Format(), efPRG);
  Form.SetPart(P::Codes);
  EXPECT_EQ(Form.cboFormat->currentText(), "ca65 Source");
  EXPECT_TRUE(Form.editSegment->isEnabled());
  Form.SetPart(P::Picture);
  EXPECT_EQ(Form.cboFormat->currentText(), "BMP");
  // The picture has positions 0 and 1 only, so 2 is ignored and BMP, position 1, stays.
  Form.SetFormat(2);  // not in the picture's list
  EXPECT_EQ(Form.Format(), 1);
}

// Each row gives the part and format before the name is set, and those expected after it. The
// extension's case does not matter: "title.BMP" takes the viewer to the picture at position 1, and
// "level.PRG" takes the ACME codes to PRG.
TEST_F(ScreenExportFormTest, TheFileNameChoosesAsTheExportDialogDoesAndPicturesToo) {
  const struct {
    P Part;
    int Format;
    const char* Name;
    P WantPart;
    int WantFormat;
  } cases[] = {
      {P::Codes, efRaw, "level.prg", P::Codes, efPRG},
      {P::Colors, efPRG, "colors.bin", P::Colors, efRaw},
      {P::Colors, ef64tass, "colors.s", P::Colors, ef64tass},  // a source format stays
      {P::Codes, efAcme, "level.PRG", P::Codes, efPRG},
      {P::Codes, efPRG, "title.png", P::Picture, 0},
      {P::Viewer, 0, "title.BMP", P::Picture, 1},
      {P::Picture, 0, "level.bin", P::Codes, efRaw},
      {P::Picture, 1, "level.prg", P::Codes, efPRG},
      {P::Viewer, 0, "show.prg", P::Viewer, 0},
      {P::Viewer, 0, "show", P::Viewer, 0},
  };
  for (const auto& c : cases) {
    // The part has to come before the format, because a format position is judged against the list
    // of the part shown.
    Form.SetPart(c.Part);
    Form.SetFormat(c.Format);
    Form.SetFile(c.Name);
    EXPECT_EQ(Form.FileName(), c.Name);
    EXPECT_EQ(Form.editFilename->text(), c.Name);
    EXPECT_EQ(Form.Part(), c.WantPart) << c.Name;
    EXPECT_EQ(Form.Format(), c.WantFormat) << c.Name;
    // The stored format and the visible list must agree; Format() alone would not show a list left
    // on its old row.
    EXPECT_EQ(Form.cboFormat->currentIndex(), c.WantFormat) << c.Name;
  }
}

// What the dialog shows is what Options() hands out; an option the format does not use is left
// at its default, whatever its field holds.
TEST_F(ScreenExportFormTest, OptionsAreWhatTheControlsShow) {
  // All fields get values other than the defaults once, before the loop. A row that expects a
  // default therefore proves its field was ignored: the color RAM as raw data reports 0x0400
  // although the field says $c000.
  Form.editStartAddress->setText("$c000");
  Form.editLabelPrefix->setText("level1_");
  Form.editSegment->setText("LEVELS");
  Form.chkBorder->setChecked(true);
  const struct {
    P Part;
    int Format;
    TExportFormat WantFormat;
    int WantStart;
    const char* WantPrefix;
    const char* WantSegment;
    bool WantPng;
  } cases[] = {
      {P::Codes, efPRG, efPRG, 0xC000, "", kDefaultSourceSegment, false},
      {P::Colors, efRaw, efRaw, 0x0400, "", kDefaultSourceSegment, false},
      {P::Codes, efAcme, efAcme, 0x0400, "level1_", kDefaultSourceSegment, false},
      {P::Colors, efCa65, efCa65, 0x0400, "level1_", "LEVELS", false},
      {P::Picture, 0, efPRG, 0x0400, "", kDefaultSourceSegment, true},
      {P::Picture, 1, efPRG, 0x0400, "", kDefaultSourceSegment, false},
      {P::Viewer, 0, efPRG, 0x0400, "", kDefaultSourceSegment, false},
  };
  for (const auto& c : cases) {
    Form.SetPart(c.Part);
    Form.SetFormat(c.Format);
    const TScreenExportOptions o = Form.Options();
    EXPECT_EQ(o.Part, c.Part) << int(c.Part) << " " << c.Format;
    EXPECT_EQ(o.Format, c.WantFormat) << int(c.Part) << " " << c.Format;
    EXPECT_EQ(o.StartAddress, c.WantStart) << int(c.Part) << " " << c.Format;
    EXPECT_EQ(o.LabelPrefix, c.WantPrefix) << int(c.Part) << " " << c.Format;
    EXPECT_EQ(o.Segment, c.WantSegment) << int(c.Part) << " " << c.Format;
    // Png and Border mean something for the picture only, so the other rows leave them unchecked.
    // The picture's format position shows up in Png, 0 giving true and 1 false, while Format stays
    // efPRG.
    if (c.Part == P::Picture) {
      EXPECT_EQ(o.Png, c.WantPng) << c.Format;
      EXPECT_TRUE(o.Border);
    }
  }
}

// A text the chosen format would write and the assembler (or the C64) cannot take ends the export
// before anything is written; the same text in a field the format does not use is no error.
TEST_F(ScreenExportFormTest, TextsTheFormatCannotTakeAreRefused) {
  const struct {
    QLineEdit* Field;
    const char* Text;
    int Format;  // of the screen codes
    const char* Message;
  } cases[] = {
      {Form.editStartAddress, "4k", efPRG, "'4k' is not a valid integer value"},
      {Form.editLabelPrefix, "1st", efAcme, "'1st' is no label prefix"},
      {Form.editLabelPrefix, "my-", efC, "'my-' is no label prefix"},
      {Form.editSegment, "DATA 2", efCa65, "'DATA 2' is not a segment name"},
  };
  for (const auto& c : cases) {
    Form.SetPart(P::Codes);
    Form.SetFormat(c.Format);
    const QString before = c.Field->text();
    c.Field->setText(c.Text);
    try {
      Form.Options();
      ADD_FAILURE() << c.Text << " was taken";
    } catch (const std::invalid_argument& e) {
      // A find from the end limited to position 0 is a prefix test: the message has to begin with
      // the expected text and may go on after it.
      EXPECT_EQ(std::string(e.what()).rfind(c.Message, 0), 0u) << e.what();
    }
    // Moves to a format that does not read the field under test: raw data for the start address,
    // PRG for the prefix and the segment.
    Form.SetFormat(c.Format == efPRG ? efRaw : efPRG);
    EXPECT_NO_THROW(Form.Options()) << c.Text;
    // Without this the bad text would stay for the later rows, and a "4k" left behind would make
    // their PRG check throw.
    c.Field->setText(before);
  }
  // A ca65 segment left empty is the default one; the prefix may be empty.
  Form.SetFormat(efCa65);
  Form.editSegment->clear();
  EXPECT_EQ(Form.Options().Segment, kDefaultSourceSegment);
  Form.editSegment->setText("_zp");
  EXPECT_EQ(Form.Options().Segment, "_zp");
}

// The lambda holds a reference to the answer, so assigning it changes what the next click gets.
// The first click finds it empty, as after a cancelled file dialog, and the old name must stay;
// the second also switches the part, as SetFile() does.
TEST_F(ScreenExportFormTest, ChangeTakesTheChosenFile) {
  Form.SetFile("a.bin");
  QString answer;
  Form.ChooseFileName = [&answer] { return answer; };
  Form.btnChangeFilename->click();
  EXPECT_EQ(Form.FileName(), "a.bin");
  answer = "b.png";
  Form.btnChangeFilename->click();
  EXPECT_EQ(Form.FileName(), "b.png");
  EXPECT_EQ(Form.Part(), P::Picture);
}

}  // namespace
