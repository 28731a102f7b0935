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

// Makes the application's style give the toolbars' "more buttons" arrow our own drawn picture.
// The platform styles read theirs from an image file, and the first image file read makes Qt
// load every image format plugin: a cost the start-up would otherwise pay for an arrow that is
// rarely on screen. Call once, after the QApplication exists and before any toolbar is made.
void UseDrawnToolbarArrows();
