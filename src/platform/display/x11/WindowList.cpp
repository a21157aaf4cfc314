/*
 * Builds the capture's window listing from the root's children: each top-level becomes its client
 * window, described with its properties and geometry. The top-levels are reversed to front-most
 * first, and their clients are found one by one. Then the attribute, geometry and translate
 * requests for every client, and the property reads, are sent before the replies are collected in
 * the same order. Index i in topLevels, clients, requests and properties refers to the same window
 * throughout.
 */
#include "platform/display/x11/WindowList.h"

#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/x11/TopLevelWindows.h"
#include "platform/display/x11/WindowProperties.h"
#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"

#include <algorithm>
#include <set>

#include <unistd.h>

namespace {

// The replies pending for one client, read back only after every client's requests have been sent.
struct ClientRequests {
  xcb_get_window_attributes_cookie_t attributes;
  xcb_get_geometry_cookie_t geometry;
  xcb_translate_coordinates_cookie_t origin;
};

}  // namespace

std::vector<WindowInfo> listWindows(XcbConnection& connection) {
  xcb_connection_t* c = connection.get();
  const xcb_atom_t wmState = connection.atoms({"WM_STATE"}).front();
  std::vector<TopLevelWindow> topLevels = topLevelWindows(connection);
  // topLevelWindows gives bottom to top; the listing wants front-most first.
  std::reverse(topLevels.begin(), topLevels.end());

  std::vector<xcb_window_t> clients;
  std::vector<ClientRequests> requests;
  clients.reserve(topLevels.size());
  requests.reserve(topLevels.size());
  for (const TopLevelWindow& topLevel : topLevels) {
    const xcb_window_t client = clientWindow(connection, topLevel.window, wmState);
    clients.push_back(client);
    requests.push_back({xcb_get_window_attributes(c, client), xcb_get_geometry(c, client),
                        xcb_translate_coordinates(c, client, connection.root(), 0, 0)});
  }
  const std::vector<WindowProperties> properties = readWindowProperties(connection, clients);
  // One snapshot of our registered windows serves the whole listing.
  const std::set<uint32_t> ownWindows = OwnWindowRegistry::shared().windows();

  std::vector<WindowInfo> windows;
  windows.reserve(topLevels.size());
  for (size_t i = 0; i < topLevels.size(); ++i) {
    const auto attributes = replyTo(xcb_get_window_attributes_reply, c, requests[i].attributes);
    const auto geometry = replyTo(xcb_get_geometry_reply, c, requests[i].geometry);
    const auto origin = replyTo(xcb_translate_coordinates_reply, c, requests[i].origin);
    // Gone since the listing, or a client that only takes input.
    if (!attributes || !geometry || !origin || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY) continue;

    WindowInfo window;
    window.windowID = clients[i];
    // Either the client or its frame may be the window that was registered.
    const bool isOurs = ownWindows.count(clients[i]) != 0 || ownWindows.count(topLevels[i].window) != 0;
    // Our own windows get this process's pid whatever their _NET_WM_PID says.
    window.ownerPID = isOurs ? static_cast<int32_t>(getpid()) : properties[i].pid;
    window.appName = properties[i].className;
    window.applicationId = properties[i].instanceName;
    window.title = properties[i].title;
    // Width and height are the client's, so the frame leaves out the window manager's decoration.
    window.frame = QRectF(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    // Both the top-level and the client must be viewable; a client unmapped inside a still-mapped
    // frame is not on screen.
    window.isOnScreen = topLevels[i].isViewable && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    // Layers as the picker reads them: the desktop below normal windows,
    // panels and menus above them.
    window.layer = properties[i].isDesktop ? -1 : properties[i].staysAbove || topLevels[i].isOverrideRedirect ? 1 : 0;
    windows.push_back(std::move(window));
  }
  return windows;
}
