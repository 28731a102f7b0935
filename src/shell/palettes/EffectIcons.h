#pragma once
// The small pictures of the effects window's caption-less buttons, drawn in code.

#include <QPixmap>

class QPainter;

enum TEffectPicture {
  epShiftUp,
  epShiftDown,
  epShiftLeft,
  epShiftRight,
  epWrapUp,
  epWrapDown,
  epWrapLeft,
  epWrapRight,
  epFlipHorizontal,
  epFlipVertical,
  epRotateLeft,
  epRotateRight,
};

inline constexpr int kEffectPictureSize = 20;

QPixmap EffectPicture(TEffectPicture picture);

// Draws the picture in a kEffectPictureSize square.
void DrawEffectPicture(QPainter& painter, TEffectPicture picture);
