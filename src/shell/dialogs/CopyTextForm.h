#pragma once
// The dialog that asks for the line of text Copy Text to Clipboard draws with the character set.
// It keeps the last text for the whole run; on entry the text is selected, so typing replaces it
// and OK alone reuses it.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class TCopyTextForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCopyTextForm(QWidget* parent = nullptr);

  QString TextToClipboard() const;
  void SetTextToClipboard(const QString& text);

  QLineEdit* editCopyText = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
