/*
 * Builds a small modal box once, in its constructor: an icon beside a rich-text label, with an OK
 * button below that closes it through accept.
 */
#include "shell/dialogs/AboutBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "document/Version.h"

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle("About");
  setModal(true);
  auto* picture = new QLabel(this);
  picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
  picture->setAlignment(Qt::AlignTop);
  auto* text = new QLabel(QString("<b>Glyphorix</b><br>Version %1<br><br>C64 Character Set "
                                  "Editor<br>Copyright &copy; Fennoway")
                              .arg(kGlyphorixVersion),
                          this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addWidget(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  // Has to come after the layout is filled, since sizeHint() is worked out from the widgets in it.
  setFixedSize(sizeHint());
}
