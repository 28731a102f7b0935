#pragma once
// The tip of the day: one of the program's tips, picked at random, with "&Next Tip" and the
// show-at-startup box whose state becomes the flag when the dialog closes.

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// The tips in their fixed order.
const QStringList& GlyphorixTips();

class TTipDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TTipDialog(QWidget* parent = nullptr);

  // Default on; saved with the preferences.
  bool ShowAtStartup = true;
  // Index of the tip shown now.
  int CurrentTip() const { return FCurrentTip; }
  // Picks the first tip and sets the box from ShowAtStartup; call before showing.
  void Prepare();
  // A different tip, at random.
  void NextTip();
  // Random index 0..n-1; tests replace it.
  std::function<int(int n)> Random;

  QLabel* lblTip = nullptr;
  QCheckBox* chkShowTips = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnNextTip = nullptr;

  void done(int result) override;

 protected:
  // Centred on the screen, not over the main window as a dialog would be.
  void showEvent(QShowEvent* event) override;

 private:
  void ShowTip(int index);
  int FCurrentTip = 0;
};
