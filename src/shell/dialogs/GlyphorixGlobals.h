#pragma once
// Process-wide settings that outlive any one window. Dither on Paste is kept here rather than in
// the options dialog's check box so that code without access to the dialog can read it.

// Initially false. The options dialog writes it whenever its check box is clicked, the main window
// whenever it takes a set of options.
bool DitherOnPasteFlag();
void SetDitherOnPasteFlag(bool value);
