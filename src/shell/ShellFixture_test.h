#pragma once
// The main window as the tests drive it: real windows on the offscreen platform, every modal
// question answered by a script.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <memory>

#include "document/CharsetFile.h"
#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "shell/ScriptedPrompts.h"
#include "view/CharsetGrid.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Main = std::make_unique<TMainForm>(&Prompts);
    Main->SetTipsShown(true);  // the tip of the day never appears in a test
    Main->CreateForms();
    Main->show();
  }
  void TearDown() override {
    // Nothing is left to ask about when the fixture goes.
    for (TMDIChild* child : Main->Children()) child->Document().ClearModified();
    Main.reset();
  }

  TMDIChild* New() {
    Main->Action("FileNew")->trigger();
    return Main->ActiveChild();
  }
  QString Path(const QString& name) const { return Dir.filePath(name); }
  // A native file with one pixel set and the given multicolor flag.
  QString WriteNative(const QString& name, bool multicolor = false) {
    TCharsetDocument doc;
    doc.Multicolor = multicolor;
    doc.SetBit(0, 0, 1);
    doc.SaveToFile(Path(name).toStdString());
    return Path(name);
  }
  static QString Caption(TMDIChild* child) { return child->windowTitle(); }

  QTemporaryDir Dir;
  TScriptedPrompts Prompts;
  std::unique_ptr<TMainForm> Main;
};
