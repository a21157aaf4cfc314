#pragma once

class QWindow;

// What our floating panels need from the X server beyond Qt's window flags.
// Each does nothing on a platform other than X11 (offscreen tests).
namespace PanelWindowHints {

// On every workspace: _NET_WM_STATE_STICKY and _NET_WM_DESKTOP "all". Call
// after create() and before the first show; Qt keeps these states when it
// maps the window.
void keepOnAllWorkspaces(QWindow& window);

// Raises the window and sends the request at once: Qt leaves a restack in
// its output buffer until its next flush.
void raiseNow(QWindow& window);

// The same for sending the window below the others.
void lowerNow(QWindow& window);

// Puts a window that bypasses the window manager just below the top-level
// window `sibling` (a child of the root), at once.
void stackBelowNow(QWindow& window, unsigned sibling);

}  // namespace PanelWindowHints
