// Short-lived hints in the status bar's first panel.
#include <QApplication>
#include <QStatusTipEvent>
#include <QTimer>

#include "shell/MainForm.h"

void TMainForm::ShowToolWidth(const std::pair<QString, int>& width) {
  if (width.first.isEmpty()) return;
  const QString text = QString("%1: %2").arg(width.first).arg(width.second);
  // Through the status tip path, so it is cut to the panel as every hint is.
  QStatusTipEvent tip(text);
  QApplication::sendEvent(this, &tip);
  QTimer::singleShot(kToolWidthHintMs, this, [this, text] {
    if (FStatusHint != text) return;  // a newer hint stays
    QStatusTipEvent clear{QString()};
    QApplication::sendEvent(this, &clear);
  });
}
