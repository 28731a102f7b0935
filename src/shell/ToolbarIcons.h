#pragma once
// The standard toolbar's pictures, drawn by the program so they look the same on every desktop
// whether or not an icon theme is installed.

#include <QIcon>

enum class TToolbarIcon {
  New,
  Open,
  Save,
  Cut,
  Copy,
  Paste,
  Cascade,
  TileHorizontal,
  TileVertical,
  ToolWindow,
  ColorWindow,
  EffectsWindow,
  // The "more buttons" arrow a toolbar shows when it is too short for all of its buttons.
  MoreHorizontal,
  MoreVertical
};

QIcon ToolbarIcon(TToolbarIcon which);
