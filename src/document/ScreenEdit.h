#pragma once
// Making, resizing and clearing a document's screen, and its part of the native file. Sizes are
// checked before anything changes: a side outside 1..kScreenMaxSide is refused with
// EScreenSize and the screen stays as it was.

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "document/CharScreen.h"

class TCharsetDocument;

class EScreenSize : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws EScreenSize naming the allowed range when a side is out of it.
void CheckScreenSize(int width, int height);

// Gives the document a new screen of the size, every cell `fill`, replacing any it had (a map of
// characters: no tile grid).
void NewScreen(TCharsetDocument& doc, int width, int height, TScreenCell fill = {});
// Changes the size of the document's screen (a new one when it has none), keeping the cells
// that fit at their place, and its tile grid with them; new cells are `fill`.
void ResizeScreen(TCharsetDocument& doc, int width, int height, TScreenCell fill = {});
// Sets every cell of the document's screen to `fill`; nothing when it has none.
void ClearScreen(TCharsetDocument& doc, TScreenCell fill = {});
// Removes the screen.
void RemoveScreen(TCharsetDocument& doc);

// The native file's "SCRN" part: width and height (16-bit little-endian each), the border color,
// then the screen codes row by row, then the color RAM values row by row.
constexpr char kScreenPartTag[] = "SCRN";
std::vector<uint8_t> EncodeScreenPart(const TCharScreen& screen);
// Throws EScreenSize for a size out of range and std::runtime_error (with what is wrong) for a
// length that does not match the size or a color beyond 15.
TCharScreen DecodeScreenPart(const std::vector<uint8_t>& data);
