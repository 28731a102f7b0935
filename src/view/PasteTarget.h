#pragma once
// Where a pending paste would go, as the charset grid shows it: the clipboard operations
// (shell/GridClipboard.h) set it while the placement follows the pointer, the grid draws its
// outline and, while Preview is set, shows the document as the click would leave it.

#include <QPoint>
#include <QRect>
#include <memory>

#include "document/CharsetDocument.h"

class TC64CharSetClipBoard;  // the clipboard object a paste placement takes its content from

struct TPasteTarget {
  bool Active = false;
  TC64CharSetClipBoard* Source = nullptr;  // not owned
  bool Known = false;                      // the target is not known until the pointer first moves
  QPoint Cell;                             // column, row of the target's top-left cell
  QPoint EndCell;                          // column, row of the target's far corner
  int Mode = 0;                            // 0 plain, 1 Over, 2 Under, 3 XOR
  QPoint Pixel;                            // the display pixel the content's top-left pixel goes to
  // Display pixels (inclusive) the yellow outline goes round; while not valid (a placement by
  // whole cells) it goes round the cells Cell to EndCell.
  QRect Frame;
  // While set, the grid shows this document instead of its own: the document as the click would
  // leave it, so the content is seen at the target in its own colors before it is placed.
  std::unique_ptr<TCharsetDocument> Preview;

  // Back to no placement; the grid shows its document again.
  void End() {
    Active = false;
    Known = false;
    Source = nullptr;
    Preview.reset();
  }
};
