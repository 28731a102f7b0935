#pragma once
// The windows' colors, as the options dialog chooses them: the desktop's own palette (light or
// dark, whatever the desktop gives Qt), or a light or a dark one of the program's own. The
// picture's own colors do not change with it.

enum TAppearance { apSystem = 0, apLight = 1, apDark = 2 };

// Gives the application the palette of `appearance`. The desktop's palette is the one the
// application had when this was first called; nothing is done while the appearance stays.
void ApplyAppearance(TAppearance appearance);
// The one applied last (apSystem until a call).
TAppearance CurrentAppearance();
