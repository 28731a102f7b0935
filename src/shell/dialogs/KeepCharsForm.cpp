/*
 * Asks where a run of up to 256 characters starts and shows, after each change, what that choice
 * costs on the map. The spin box holds the only state: Keep derives the run from it, and ShowKept
 * puts that run and the count of affected cells into the label. The project is held by reference
 * and must outlive the dialog.
 */
#include "shell/dialogs/KeepCharsForm.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/dialogs/DialogButtons.h"

TKeepCharsForm::TKeepCharsForm(const TCtmProject& project, const QString& fileName, QWidget* parent)
    : QDialog(parent), FProject(project) {
  setObjectName("KeepCharsForm");
  setWindowTitle("Characters to Keep");
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(QString("The project \"%1\" has %2 characters; a set holds 256.")
                               .arg(QFileInfo(fileName).fileName())
                               .arg(project.CharacterCount()),
                           this);
  intro->setObjectName("lblIntro");
  layout->addWidget(intro);
  auto* row = new QHBoxLayout;
  auto* caption = new QLabel("Keep from character", this);
  FFirst = new QSpinBox(this);
  FFirst->setObjectName("spnFirst");
  FFirst->setRange(0, std::max(0, project.CharacterCount() - 1));
  caption->setBuddy(FFirst);
  row->addWidget(caption);
  row->addWidget(FFirst);
  row->addStretch();
  layout->addLayout(row);
  FKept = new QLabel(this);
  FKept->setObjectName("lblKept");
  layout->addWidget(FKept);
  const TDialogButtons buttons = MakeDialogButtons(this, "OK");
  layout->addLayout(buttons.Row);
  connect(FFirst, &QSpinBox::valueChanged, this, [this] { ShowKept(); });
  // Nothing has changed the spin box since the connection was made, so the first text is set by
  // hand.
  ShowKept();
}

TCharPadKeep TKeepCharsForm::Keep() const {
  const int first = FFirst->value();
  // Last is inclusive. With 300 characters a start of 100 gives min(355, 299), so 100 to 299 are
  // kept, fewer than 256.
  return {first, std::min(first + 255, FProject.CharacterCount() - 1)};
}

QString TKeepCharsForm::KeptText() const {
  return FKept->text();
}

void TKeepCharsForm::ShowKept() {
  const TCharPadKeep keep = Keep();
  const int notKept = KeepCharPadCharacters(FProject, keep, "").MapCellsNotKept;
  FKept->setText(QString("Characters %1 to %2 are kept; %3 map %4 a character that is not.")
                     .arg(keep.First)
                     .arg(keep.Last)
                     .arg(notKept)
                     .arg(notKept == 1 ? "cell uses" : "cells use"));
}
