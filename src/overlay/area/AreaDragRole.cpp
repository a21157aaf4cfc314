/*
 * Maps each drag role to the pointer shape shown over its strip: corners share the crosshair,
 * edges show their resize axis, the move strip shows an open hand, and none shows the arrow.
 */
#include "overlay/area/AreaDragRole.h"

PointerCatchWindow::Cursor cursorFor(AreaDragRole role) {
  using Cursor = PointerCatchWindow::Cursor;
  switch (role) {
    case AreaDragRole::topLeft:
    case AreaDragRole::topRight:
    case AreaDragRole::bottomLeft:
    case AreaDragRole::bottomRight:
      return Cursor::crosshair;
    case AreaDragRole::left:
    case AreaDragRole::right:
      return Cursor::resizeLeftRight;
    case AreaDragRole::top:
    case AreaDragRole::bottom:
      return Cursor::resizeUpDown;
    case AreaDragRole::moveBox:
      return Cursor::openHand;
    case AreaDragRole::none:
      break;
  }
  return Cursor::arrow;
}
