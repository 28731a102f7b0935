// The Export dialog with a ".ctm" name: the main window writes a CharPad project then, so the
// format list and the options are greyed out, and come back as they were for any other name.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include "shell/dialogs/ExportForm.h"

namespace {

TEST(ExportFormCtm, ACtmNameGreysOutTheFormatsAndOptionsUntilAnotherNameComes) {
  TExportForm form;
  form.SetTileCount(0);  // "Include Tiles" off for a set without tiles
  form.SetFormat(efCa65);
  for (const char* name : {"level.ctm", "/tmp/LEVEL.CTM"}) {
    form.SetFile(name);
    EXPECT_FALSE(form.cboFormat->isEnabled()) << name;
    EXPECT_FALSE(form.grpOptions->isEnabled()) << name;
    EXPECT_FALSE(form.chkNormalize->isEnabled()) << name;
  }
  form.SetFile("level.prg");
  EXPECT_TRUE(form.cboFormat->isEnabled());
  EXPECT_TRUE(form.chkNormalize->isEnabled());
  EXPECT_TRUE(form.editStartAddress->isEnabled());
  EXPECT_FALSE(form.chkTiles->isEnabled()) << "what was off for its own reason stays off";
  form.SetFile("level.ctm.bak");
  EXPECT_TRUE(form.grpOptions->isEnabled());
  EXPECT_FALSE(form.editStartAddress->isEnabled()) << "raw data has no start address";
}

}  // namespace
