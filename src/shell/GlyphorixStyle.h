#pragma once
// The application's style: the platform's own, with two changes that keep the main window's
// start and repaints cheap (see GlyphorixStyle.cpp).

// Installs the style on the application. Call once the QApplication exists and before any
// toolbar is made; calling again changes nothing.
void UseGlyphorixStyle();
