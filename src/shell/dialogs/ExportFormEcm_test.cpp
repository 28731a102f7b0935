// The Export dialog's "Only the 64 ECM Characters": offered for a document in ECM only.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "shell/dialogs/ExportForm.h"

namespace {

TEST(ExportFormEcm, TheSixtyFourImagesAreAChoiceOfEcmDocumentsOnly) {
  TExportForm form;
  ASSERT_NE(form.chkEcmImages, nullptr);
  EXPECT_EQ(form.chkEcmImages->text(), "Only the 64 ECM Characters");
  EXPECT_FALSE(form.chkEcmImages->isEnabled());
  form.chkEcmImages->setChecked(true);
  EXPECT_FALSE(form.Options().EcmImages) << "kept checked, but not for a document outside ECM";
  form.SetEcm(true);
  EXPECT_TRUE(form.Options().EcmImages);
  form.SetEcm(false);
  EXPECT_FALSE(form.Options().EcmImages);
}

}  // namespace
