#include <QApplication>
#include <gtest/gtest.h>

#include "testing/TestRuntimeDir.h"

int main(int argc, char** argv) {
  // Tests never need a display; a test that wants one sets QT_QPA_PLATFORM itself.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  UsePrivateRuntimeDir();
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
