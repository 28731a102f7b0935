#pragma once
// Remove Duplicate Characters: characters drawn alike become one, and the screen shows the one
// that is kept, so the characters given up are free to draw in.

class TCharsetDocument;

// Each character drawn exactly like a lower-numbered one is merged into it: every screen cell
// showing it shows the lower one instead and the character becomes empty. Returns how many were
// merged; an empty character that no cell shows is free already and is not counted. Does
// nothing and returns 0 without a screen. Sets Modified when anything changed.
int RemoveDuplicateCharacters(TCharsetDocument& doc);
