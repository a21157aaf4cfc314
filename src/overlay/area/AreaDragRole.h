#pragma once

#include "platform/display/PointerCatchWindow.h"

// What a drag that started on one of the area's grab strips changes.
enum class AreaDragRole { none, moveBox, topLeft, topRight, bottomLeft, bottomRight, left, right, top, bottom };

// The pointer's shape over a strip whose press would take that role.
PointerCatchWindow::Cursor cursorFor(AreaDragRole role);
