#pragma once

#include <QRect>

#include <xcb/xcb.h>

#include <optional>
#include <vector>

class XcbConnection;

// A child of the root: a window manager's frame, or without one the client
// window itself.
struct TopLevelWindow {
  xcb_window_t window = XCB_NONE;
  QRect bounds;  // with the border, in root coordinates
  bool isViewable = false;
  bool isOverrideRedirect = false;
};

// The root's children that have a picture (input-only ones are left out),
// bottom to top of the stacking order.
std::vector<TopLevelWindow> topLevelWindows(XcbConnection& connection);
// Those of the given children of the root that still exist and have a
// picture, in the given order.
std::vector<TopLevelWindow> describeTopLevels(XcbConnection& connection, const std::vector<xcb_window_t>& windows);

// The root's child holding `window`, the window itself when it is one; none
// when the window does not exist.
std::optional<xcb_window_t> topLevelAncestor(XcbConnection& connection, xcb_window_t window);

// The client window a top-level window shows: itself when it carries WM_STATE
// (the ICCCM mark of a managed client) or when nothing inside it does, else
// the nearest descendant that carries it.
xcb_window_t clientWindow(XcbConnection& connection, xcb_window_t topLevel, xcb_atom_t wmState);
