#pragma once
// The frame every floating window (Tools, Colors, Effects, Preview) has: a small tool-window
// frame with only a close box. Made with the main window as parent, such a window is transient
// for it alone: the window manager keeps it above the main window and its document windows, below
// the program's modal dialogs and below other programs' windows, and hides and shows it with the
// main window. The stay-on-top hint is not set: it would put the window above every window of
// every program, dialogs and all, and leave it on the desktop with the main window minimized.

#include <Qt>

inline constexpr Qt::WindowFlags kFloatingWindowFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
