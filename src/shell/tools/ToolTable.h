#pragma once
// One row per tool: the only place that says what a tool is called, which key chooses it, what
// its button shows, which options its page in the Tools window has and which object runs it.
// The Tools window, the shortcuts, the preferences and the document window's tool set all read
// it; the rows are in id order, so a row's place is its id.

#include <array>
#include <cstdint>
#include <span>

#include "editing/ActionBuffer.h"
#include "shell/tools/ToolIds.h"

class QPainter;

// The object that runs a tool: one per family, some serving several ids (TToolSet).
enum class TToolFamily : uint8_t {
  Arrow,
  Select,
  Freehand,
  Spray,
  FloodFill,
  Line,
  Box,
  Ellipse,
  Polygon,
  PushBrush,
  Pick,
};

// The options a page of the Tools window can show, one control each (TToolOptions holds their
// values). None fills a row that has fewer than two.
enum class TToolOption : uint8_t {
  None,
  FreeDrawSize,
  FreeDrawStyle,
  SprayPaintSize,
  SprayPaintFlow,
  LineSize,
  LineStyle,
  BoxSize,
  BoxType,
  FilledBoxType,
  EllipseSize,
  EllipseType,
  FilledEllipseType,
  PolygonSize,
  PolygonType,
  PushBrushSize,
  PushBrushStyle,
};
inline constexpr int kToolOptionCount = int(TToolOption::PushBrushStyle) + 1;

struct TToolRow {
  TToolId Id;
  const char* Name;                    // as the list of keyboard shortcuts shows it
  const char* Hint;                    // the tool tip of its tab; nullptr where the tab has none
  const char* Title;                   // the bold title of its page
  char Key;                            // the single-key shortcut that chooses it
  void (*Icon)(QPainter&);             // draws its button picture (ToolPictures.h)
  std::array<TToolOption, 2> Options;  // the controls on its page, top first
  TToolFamily Family;
  // The undo step its edits record; none (0) for the Arrow and Select, which change no pixels.
  // An open polygon records uaPolyline instead of the row's uaPolygon.
  TUndoAction Undo;
};

// Every tool, in id order.
std::span<const TToolRow> ToolTable();
// The row of a valid id.
const TToolRow& ToolRow(TToolId id);
// The row whose key is `key` (case matters), or nullptr.
const TToolRow* ToolRowForKey(char16_t key);
