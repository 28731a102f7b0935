// A CharPad project of more than 256 characters asks which to keep before it is opened.

#include <QLabel>
#include <QSpinBox>

#include "shell/ShellFixture_test.h"
#include "shell/dialogs/KeepCharsForm.h"
#include "transfer/CtmProject.h"

namespace {

class KeepCharsTest : public ShellTest {
 protected:
  // A project of `count` characters, character c's first row being c % 256 and its second c / 256;
  // a map of characters with the cells given.
  QString WriteProject(const QString& name, int count, std::vector<uint16_t> map) {
    TCtmProject p;
    p.Coloring = cpcPerCharacter;
    p.Characters.assign(size_t(count) * 8, 0);
    for (int c = 0; c < count; ++c) {
      p.Characters[size_t(c) * 8] = uint8_t(c);
      p.Characters[size_t(c) * 8 + 1] = uint8_t(c >> 8);
    }
    p.Attributes.assign(size_t(count), 1);
    p.MapWidth = int(map.size());
    p.MapHeight = 1;
    p.Map = std::move(map);
    const std::vector<uint8_t> bytes = WriteCtmVersion7(p);
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return Path(name);
  }
};

TEST_F(KeepCharsTest, TheUserChoosesTheRunAndSeesTheMapCellsLeftOut) {
  const QString path = WriteProject("big.ctm", 300, {10, 290, 299});
  QStringList shown;
  Prompts.DialogHandler = [&](QDialog* dialog) {
    auto* form = dynamic_cast<TKeepCharsForm*>(dialog);
    if (!form) return int(QDialog::Rejected);
    shown << form->findChild<QLabel*>("lblIntro")->text() << form->KeptText();
    form->FirstBox()->setValue(44);
    shown << form->KeptText();
    return int(QDialog::Accepted);
  };
  ASSERT_TRUE(Main->OpenIntoNewWindow(path, {TOpenRequest::okCharPad}));
  EXPECT_EQ(shown, (QStringList{
                       "The project \"big.ctm\" has 300 characters; a set holds 256.",
                       "Characters 0 to 255 are kept; 2 map cells use a character that is not.",
                       "Characters 44 to 299 are kept; 1 map cell uses a character that is not."}));
  const TCharsetBytes set = Main->ActiveChild()->Document().PackCharset();
  EXPECT_EQ(set[0], 44);  // character 0 is the project's 44
  EXPECT_EQ(set[8 * 255], 299 % 256);
  EXPECT_EQ(set[8 * 255 + 1], 1);
}

TEST_F(KeepCharsTest, CancelOpensNothingAndASmallProjectAsksNothing) {
  const QString big = WriteProject("big.ctm", 257, {});
  const qsizetype before = Main->Children().size();
  EXPECT_FALSE(Main->OpenIntoNewWindow(big, {TOpenRequest::okCharPad}));  // rejected by default
  EXPECT_EQ(Prompts.DialogsRun.size(), 1);
  EXPECT_EQ(Main->Children().size(), before);
  EXPECT_TRUE(Prompts.Errors.isEmpty());

  const QString small = WriteProject("small.ctm", 256, {});
  EXPECT_TRUE(Main->OpenIntoNewWindow(small, {TOpenRequest::okCharPad}));
  EXPECT_EQ(Prompts.DialogsRun.size(), 1) << "no question for 256 characters";
  EXPECT_EQ(Main->Children().size(), before + 1);

  // Opened quietly (a dropped file, the command line), the big one asks as well.
  EXPECT_FALSE(Main->OpenIntoNewWindow(big, {TOpenRequest::okQuiet}));
  EXPECT_EQ(Prompts.DialogsRun.size(), 2);
  const QString other = WriteProject("other.ctm", 3, {});
  EXPECT_TRUE(Main->OpenIntoNewWindow(other, {TOpenRequest::okQuiet}));
  EXPECT_EQ(Main->Children().size(), before + 2);
}

}  // namespace
