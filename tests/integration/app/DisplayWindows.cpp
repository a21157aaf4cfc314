/*
 * Reads an X display's window tree over a connection of its own, opened in the constructor and
 * closed in the destructor, so each query sees the server as it is at that moment. The root's
 * children, which the query-tree reply lists bottom to top, serve as the stacking order, and every
 * lookup walks them afresh, filtering by map state, title or class. topLevelOf climbs parents up
 * to the root's child, which lets isAbove, viewableAbove and hasKeyboard treat a window manager's
 * frame and its client as one. When a reply is missing, the result is an empty list, rect or
 * string, false or XCB_NONE.
 */
#include "DisplayWindows.h"

#include "platform/display/x11/XcbReply.h"

#include <QByteArrayList>

#include <algorithm>
#include <cstring>

namespace {

// only_if_exists is 0, so the server creates the atom if it does not exist yet; XCB_NONE comes
// back only when no reply arrives.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
  const auto reply = replyTo(xcb_intern_atom_reply, connection,
                             xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name));
  return reply ? reply->atom : XCB_NONE;
}

}  // namespace

DisplayWindows::DisplayWindows(const QString& display)
    : display_(display), connection_(xcb_connect(display.isEmpty() ? nullptr : qPrintable(display), nullptr)) {
  // On a failed connection root_ and both atoms stay XCB_NONE.
  if (xcb_connection_has_error(connection_)) return;
  // Takes the first screen listed in the setup, because no screen number is asked of xcb_connect.
  root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  netWmName_ = internAtom(connection_, "_NET_WM_NAME");
  utf8String_ = internAtom(connection_, "UTF8_STRING");
}

DisplayWindows::~DisplayWindows() { xcb_disconnect(connection_); }

std::vector<xcb_window_t> DisplayWindows::stacking() { return childrenOf(root_); }

std::vector<xcb_window_t> DisplayWindows::childrenOf(xcb_window_t window) {
  const auto tree = replyTo(xcb_query_tree_reply, connection_, xcb_query_tree(connection_, window));
  if (!tree) return {};
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  return {children, children + xcb_query_tree_children_length(tree.get())};
}

std::optional<xcb_window_t> DisplayWindows::viewableWindowTitled(const QString& title) {
  for (const xcb_window_t window : stacking()) {
    if (isViewable(window) && titleOf(window) == title) return window;
  }
  return std::nullopt;
}

bool DisplayWindows::isAbove(xcb_window_t upper, xcb_window_t lower) {
  const std::vector<xcb_window_t> order = stacking();
  // Both windows are reduced to their root children first, so a frame and the client inside it
  // compare equal; if either is missing from the stacking, the result is false.
  const auto upperAt = std::find(order.begin(), order.end(), topLevelOf(upper));
  const auto lowerAt = std::find(order.begin(), order.end(), topLevelOf(lower));
  // Later in the bottom-to-top list means higher: with order {A, B, C}, isAbove(C, A) is true and
  // isAbove(A, C) is false.
  return upperAt != order.end() && lowerAt != order.end() && upperAt > lowerAt;
}

std::vector<xcb_window_t> DisplayWindows::viewableTopLevels() {
  std::vector<xcb_window_t> viewable = stacking();
  std::erase_if(viewable, [&](xcb_window_t window) { return !isViewable(window); });
  return viewable;
}

std::vector<xcb_window_t> DisplayWindows::viewableAbove(xcb_window_t window) {
  const std::vector<xcb_window_t> order = viewableTopLevels();
  const auto at = std::find(order.begin(), order.end(), topLevelOf(window));
  // Empty when the window's top-level is unmapped or gone, since only viewable top-levels are
  // searched.
  return at == order.end() ? std::vector<xcb_window_t>{} : std::vector<xcb_window_t>(at + 1, order.end());
}

std::vector<xcb_window_t> DisplayWindows::viewableWindowsOfClass(const QString& className) {
  std::vector<xcb_window_t> found;
  for (const xcb_window_t topLevel : stacking()) {
    // Looks one level down as well, to find a client reparented into a frame; deeper windows are
    // not searched.
    std::vector<xcb_window_t> candidates{topLevel};
    for (const xcb_window_t child : childrenOf(topLevel)) candidates.push_back(child);
    for (const xcb_window_t window : candidates) {
      if (isViewable(window) && classOf(window) == className) found.push_back(window);
    }
  }
  return found;
}

QRect DisplayWindows::rootRectOf(xcb_window_t window) {
  const auto geometry = replyTo(xcb_get_geometry_reply, connection_, xcb_get_geometry(connection_, window));
  const auto origin = replyTo(xcb_translate_coordinates_reply, connection_,
                              xcb_translate_coordinates(connection_, window, root_, 0, 0));
  if (!geometry || !origin) return {};
  // The geometry's x and y are relative to the parent, so the origin comes from translating (0, 0)
  // into root coordinates; the width and height leave out the border.
  return {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

xcb_window_t DisplayWindows::topLevelOf(xcb_window_t window) {
  for (;;) {
    const auto tree = replyTo(xcb_query_tree_reply, connection_, xcb_query_tree(connection_, window));
    // A failed query also stops the climb, so a destroyed window returns itself.
    if (!tree || tree->parent == root_ || tree->parent == XCB_NONE) return window;
    window = tree->parent;
  }
}

bool DisplayWindows::hasKeyboard(xcb_window_t window) {
  const auto focus = replyTo(xcb_get_input_focus_reply, connection_, xcb_get_input_focus(connection_));
  // Focus on None or on the root counts as no window; otherwise both sides are reduced to
  // top-levels, so focus on a child window still counts.
  return focus && focus->focus != XCB_NONE && focus->focus != root_ &&
         topLevelOf(focus->focus) == topLevelOf(window);
}

QString DisplayWindows::classOf(xcb_window_t window) {
  const auto property = replyTo(xcb_get_property_reply, connection_,
                                xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256));
  if (!property) return {};
  // Two NUL-terminated strings: the instance, then the class.
  const QByteArray both(static_cast<const char*>(xcb_get_property_value(property.get())),
                        xcb_get_property_value_length(property.get()));
  // For instance "inst\0Cls\0" splits into "inst", "Cls" and "", so value(1) is "Cls"; a value
  // without a second part gives an empty string.
  return QString::fromLocal8Bit(both.split('\0').value(1));
}

QString DisplayWindows::titleOf(xcb_window_t window) {
  const auto property = replyTo(xcb_get_property_reply, connection_,
                                xcb_get_property(connection_, 0, window, netWmName_, utf8String_, 0, 1024));
  if (!property) return {};
  return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(property.get())),
                           xcb_get_property_value_length(property.get()));
}

bool DisplayWindows::isInputOnly(xcb_window_t window) {
  const auto attributes =
      replyTo(xcb_get_window_attributes_reply, connection_, xcb_get_window_attributes(connection_, window));
  return attributes && attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
}

bool DisplayWindows::isViewable(xcb_window_t window) {
  const auto attributes =
      replyTo(xcb_get_window_attributes_reply, connection_, xcb_get_window_attributes(connection_, window));
  // Viewable means the window and all of its ancestors are mapped.
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}
