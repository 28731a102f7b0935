#pragma once
// The first run, with no preferences stored yet: instead of an empty frame, one new document
// window that shows the whole set at the largest zoom step that fits the frame, and the Tools and
// Colors windows beside the frame (placed as every floating window without a stored place is).

class TMainForm;

// Call once the main window is shown, when the store held nothing and no file was opened.
void StartFirstTime(TMainForm& main);
