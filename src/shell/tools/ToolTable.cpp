#include "shell/tools/ToolTable.h"

#include "shell/tools/ToolPictures.h"

namespace {

using F = TToolFamily;
using O = TToolOption;
namespace P = ToolPicture;
constexpr TUndoAction kNoStep{};

// To add a tool: one id in ToolIds.h, one row here (with its picture in ToolPictures.cpp; a new
// family also needs its class and a case in TToolSet::Runner). Each row: id, name, tab hint,
// page title, key, picture; then the options on its page, its family and its undo step.
// clang-format off
constexpr std::array<TToolRow, kToolCount> kRows = {{
    {kToolArrow, "Arrow", "Arrow", "Focus", 'q', P::Arrow,
     {}, F::Arrow, kNoStep},
    {kToolSelect, "Select", "Select", "Select", 'w', P::Select,
     {}, F::Select, kNoStep},
    {kToolPen, "Pen", "Pen", "Pen", 'e', P::Pen,
     {}, F::Freehand, uaPen},
    {kToolBrush, "Brush", "Brush", "Brush", 'r', P::Brush,
     {O::FreeDrawSize, O::FreeDrawStyle}, F::Freehand, uaBrush},
    {kToolColorReplacer, "Color Replacer", "Color Replacer", "Color Replacer", 't',
     P::ColorReplacer, {}, F::Freehand, uaReplaceColor},
    {kToolSprayPaint, "Spray Paint", "Spray Paint", "Spray Paint", 'y', P::SprayPaint,
     {O::SprayPaintSize, O::SprayPaintFlow}, F::Spray, uaSprayPaint},
    {kToolLine, "Line", nullptr, "Line", 'u', P::Line,
     {O::LineSize, O::LineStyle}, F::Line, uaLine},
    {kToolFloodFill, "Flood Fill", "Flood Fill", "Flood Fill", 'i', P::FloodFill,
     {}, F::FloodFill, uaFloodFill},
    {kToolBox, "Box", "Box", "Box", 'o', P::Box,
     {O::BoxSize, O::BoxType}, F::Box, uaBox},
    {kToolFilledBox, "Filled Box", "Filled Box", "Filled Box", 'p', P::FilledBox,
     {O::FilledBoxType}, F::Box, uaFilledBox},
    {kToolEllipse, "Ellipse", "Ellipse", "Ellipse", 'a', P::Ellipse,
     {O::EllipseSize, O::EllipseType}, F::Ellipse, uaEllipse},
    {kToolFilledEllipse, "Filled Ellipse", "Filled Ellipse", "Filled Ellipse", 's',
     P::FilledEllipse, {O::FilledEllipseType}, F::Ellipse, uaFilledEllipse},
    {kToolPolygon, "Polygon", "Polygon", "Polygon", 'd', P::Polygon,
     {O::PolygonSize, O::PolygonType}, F::Polygon, uaPolygon},
    {kToolPushBrush, "Push Brush", "Push Brush", "Push Brush", 'f', P::PushBrush,
     {O::PushBrushSize, O::PushBrushStyle}, F::PushBrush, uaPushBrush},
    {kToolPick, "Pick", "Pick", "Pick", 'k', P::Pick,
     {}, F::Pick, kNoStep},
}};
// clang-format on

constexpr bool InIdOrder() {
  for (int i = 0; i < kToolCount; ++i)
    if (kRows[size_t(i)].Id != i) return false;
  return true;
}
static_assert(InIdOrder(), "the tool rows are in id order, one per id");

}  // namespace

std::span<const TToolRow> ToolTable() {
  return kRows;
}

const TToolRow& ToolRow(TToolId id) {
  return kRows[size_t(id)];
}

const TToolRow* ToolRowForKey(char16_t key) {
  for (const TToolRow& row : kRows)
    if (char16_t(row.Key) == key) return &row;
  return nullptr;
}
