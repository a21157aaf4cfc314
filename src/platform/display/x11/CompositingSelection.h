#pragma once

#include <QByteArray>

// The selection that a compositing manager owns while it runs on the screen
// of $DISPLAY: _NET_WM_CM_S<screen> (EWMH).
QByteArray compositingSelectionName();
