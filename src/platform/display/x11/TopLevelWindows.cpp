/*
 * Walks the X window tree for the capture and stacking code: it describes the root's children as
 * top-level windows with their bounds, finds the root's child that holds a given window, and finds
 * the WM_STATE-carrying client inside a frame. describeTopLevels sends every attribute and
 * geometry request before reading any reply. Walks up or down the tree stop after eight levels.
 */
#include "platform/display/x11/TopLevelWindows.h"

#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"

namespace {

// Deeper nesting than this is no frame; it also bounds the walk should the
// tree change under it.
constexpr int maximumFrameDepth = 8;

// The X server lists children bottom to top of the stacking order; a failed query, as for a window
// already gone, gives no children.
std::vector<xcb_window_t> childrenOf(xcb_connection_t* c, xcb_window_t window) {
  const auto tree = replyTo(xcb_query_tree_reply, c, xcb_query_tree(c, window));
  if (!tree) return {};
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  return {children, children + xcb_query_tree_children_length(tree.get())};
}

}  // namespace

std::vector<TopLevelWindow> topLevelWindows(XcbConnection& connection) {
  return describeTopLevels(connection, childrenOf(connection.get(), connection.root()));
}

std::vector<TopLevelWindow> describeTopLevels(XcbConnection& connection, const std::vector<xcb_window_t>& windows) {
  xcb_connection_t* c = connection.get();
  std::vector<std::pair<xcb_get_window_attributes_cookie_t, xcb_get_geometry_cookie_t>> cookies;
  cookies.reserve(windows.size());
  for (const xcb_window_t window : windows) {
    cookies.emplace_back(xcb_get_window_attributes(c, window), xcb_get_geometry(c, window));
  }
  std::vector<TopLevelWindow> described;
  described.reserve(windows.size());
  for (size_t i = 0; i < windows.size(); ++i) {
    const auto attributes = replyTo(xcb_get_window_attributes_reply, c, cookies[i].first);
    const auto geometry = replyTo(xcb_get_geometry_reply, c, cookies[i].second);
    // A window that vanished between listing and describing gets no reply and is dropped, like
    // input-only windows.
    if (!attributes || !geometry || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY) continue;
    const int border = geometry->border_width;
    // Geometry width and height leave out the border, so it is added on both sides: a 100×50
    // window with a border of 2 gets bounds 104×54.
    const QRect bounds(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
    described.push_back(
        {windows[i], bounds, attributes->map_state == XCB_MAP_STATE_VIEWABLE, attributes->override_redirect != 0});
  }
  return described;
}

std::optional<xcb_window_t> topLevelAncestor(XcbConnection& connection, xcb_window_t window) {
  xcb_connection_t* c = connection.get();
  // Each step waits for one round trip; after eight parents without reaching a child of the root,
  // none is returned.
  for (int depth = 0; depth < maximumFrameDepth; ++depth) {
    const auto tree = replyTo(xcb_query_tree_reply, c, xcb_query_tree(c, window));
    // A failed query means the window is gone; the root itself has no top-level ancestor.
    if (!tree || window == connection.root()) return std::nullopt;
    // A window whose parent is the root is its own answer, so a top-level window maps to itself.
    if (tree->parent == connection.root()) return window;
    window = tree->parent;
  }
  return std::nullopt;
}

xcb_window_t clientWindow(XcbConnection& connection, xcb_window_t topLevel, xcb_atom_t wmState) {
  xcb_connection_t* c = connection.get();
  std::vector<xcb_window_t> level{topLevel};
  // Breadth first: the client is normally a child or grandchild of the frame.
  for (int depth = 0; depth < maximumFrameDepth && !level.empty(); ++depth) {
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(level.size());
    for (const xcb_window_t window : level) {
      // A length of 0 fetches only the property's type, which is enough to tell whether WM_STATE
      // is set.
      cookies.push_back(xcb_get_property(c, 0, window, wmState, XCB_ATOM_ANY, 0, 0));
    }
    std::optional<xcb_window_t> found;
    for (size_t i = 0; i < level.size(); ++i) {
      const auto property = replyTo(xcb_get_property_reply, c, cookies[i]);
      // Replies are read for every cookie even after a match; the first window in the level's
      // order is the one kept.
      if (!found && property && property->type != XCB_ATOM_NONE) found = level[i];
    }
    if (found) return *found;
    // The next level's children are queried one window at a time, each waiting for its reply.
    std::vector<xcb_window_t> next;
    for (const xcb_window_t window : level) {
      const std::vector<xcb_window_t> children = childrenOf(c, window);
      next.insert(next.end(), children.begin(), children.end());
    }
    level = std::move(next);
  }
  // With no WM_STATE found within eight levels, the top-level window stands for its own client.
  return topLevel;
}
