#pragma once
// A document window's title bar shows its caption cut in the middle when it is wider than the
// bar: "Imported from /home/user/.../font.bin" keeps the file name, where the title bar's own
// cutting at the end would leave only the folders. The caption itself (the document widget's
// window title, which the Window menu and the prompts use) is never changed; only the text the
// MDI sub-window paints is.

class QMdiSubWindow;
class QString;

// From now on the sub-window's title is its widget's caption, cut in the middle to the width its
// title bar has for it, whenever the caption, the size or the font changes.
void ElideTitleInTheMiddle(QMdiSubWindow* sub);

// The caption as the title bar of `sub` shows it (cut in the middle to fit).
QString ShownTitle(const QMdiSubWindow* sub, const QString& caption);
