/*
 * Builds the screen list on a fresh connection for each call. listDisplays() gives the displays
 * and their frames, and the RandR output names, the primary output and the window manager's work
 * area are then read on the same connection and merged per display. A screen's visible frame is
 * its frame cut by the work area, or the whole frame when that cut is empty. The main screen is
 * RandR's primary output when it is among the displays, and otherwise the first display. Without a
 * display the list is empty.
 */
#include "platform/display/x11/XcbScreenList.h"

#include "platform/display/x11/RandrDisplays.h"
#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"

#include <xcb/randr.h>

namespace {

// The output's name as RandR gives it ("HDMI-1"); empty for the root that
// stands in where RandR lists no output.
std::vector<QString> outputNames(XcbConnection& connection, const std::vector<DisplayInfo>& displays) {
  xcb_connection_t* c = connection.get();
  std::vector<std::optional<xcb_randr_get_output_info_cookie_t>> cookies;
  for (const DisplayInfo& display : displays) {
    // Without RandR, or for the root standing in for outputs, no request is sent, but an empty
    // slot keeps the cookies aligned index by index with the displays.
    if (connection.hasRandr() && display.displayID != connection.root()) {
      cookies.emplace_back(xcb_randr_get_output_info(c, display.displayID, XCB_CURRENT_TIME));
    } else {
      cookies.emplace_back();
    }
  }
  std::vector<QString> names;
  for (const auto& cookie : cookies) {
    // All output-info requests are sent before the first reply is read. A failed reply gives an
    // empty name.
    const auto output = cookie ? replyTo(xcb_randr_get_output_info_reply, c, *cookie) : nullptr;
    // RandR's name is not NUL-terminated, so its length is passed along with it.
    names.push_back(output ? QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(output.get())),
                                               xcb_randr_get_output_info_name_length(output.get()))
                           : QString());
  }
  return names;
}

std::optional<uint32_t> primaryOutput(XcbConnection& connection) {
  if (!connection.hasRandr()) return std::nullopt;
  xcb_connection_t* c = connection.get();
  const auto primary = replyTo(xcb_randr_get_output_primary_reply, c, xcb_randr_get_output_primary(c, connection.root()));
  // RandR reports that no output is primary as XCB_NONE.
  if (!primary || primary->output == XCB_NONE) return std::nullopt;
  return primary->output;
}

std::optional<uint32_t> cardinal(XcbConnection& connection, xcb_atom_t property) {
  xcb_connection_t* c = connection.get();
  const auto reply = replyTo(xcb_get_property_reply, c,
                             xcb_get_property(c, 0, connection.root(), property, XCB_ATOM_CARDINAL, 0, 1));
  // Reads one 32-bit item. A missing property, a different type or a format other than 32 gives
  // none.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
  return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

// The current desktop's work area: what the window manager leaves free of
// panels and docks. None without a window manager that publishes one.
std::optional<QRectF> workArea(XcbConnection& connection) {
  const std::vector<xcb_atom_t> atoms = connection.atoms({"_NET_WORKAREA", "_NET_CURRENT_DESKTOP"});
  if (atoms[0] == XCB_ATOM_NONE) return std::nullopt;
  // Without _NET_CURRENT_DESKTOP, or without a readable value for it, the first desktop's area is
  // used.
  const uint32_t desktop = atoms[1] == XCB_ATOM_NONE ? 0 : cardinal(connection, atoms[1]).value_or(0);
  xcb_connection_t* c = connection.get();
  // Four cardinals per desktop: x, y, width, height.
  const auto reply = replyTo(xcb_get_property_reply, c,
                             xcb_get_property(c, 0, connection.root(), atoms[0], XCB_ATOM_CARDINAL, desktop * 4, 4));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16) return std::nullopt;
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // x and y are read as signed values; width and height stay unsigned.
  return QRectF(static_cast<int32_t>(values[0]), static_cast<int32_t>(values[1]), values[2], values[3]);
}

}  // namespace

std::vector<ScreenDescription> XcbScreenList::screens() {
  QString error;
  const std::unique_ptr<XcbConnection> connection = XcbConnection::open(error);
  if (!connection) return {};
  const std::vector<DisplayInfo> displays = listDisplays(*connection);
  const std::vector<QString> names = outputNames(*connection, displays);
  const std::optional<uint32_t> primary = primaryOutput(*connection);
  const std::optional<QRectF> work = workArea(*connection);

  bool primaryListed = false;
  // Comparing with an empty optional is false, so without a primary output nothing is listed as
  // primary.
  for (const DisplayInfo& display : displays) primaryListed = primaryListed || display.displayID == primary;

  std::vector<ScreenDescription> screens;
  for (size_t i = 0; i < displays.size(); ++i) {
    ScreenDescription screen;
    screen.displayID = displays[i].displayID;
    screen.localizedName = names[i];
    screen.frame = displays[i].frame;
    // A work area of 0,30 3840×1050 cut by a frame at 1920,0 1920×1080 gives 1920,30 1920×1050. A
    // screen the work area misses entirely keeps its full frame.
    const QRectF visible = work ? work->intersected(screen.frame) : QRectF();
    screen.visibleFrame = visible.isEmpty() ? screen.frame : visible;
    screen.isMain = primaryListed ? displays[i].displayID == primary : i == 0;
    screens.push_back(std::move(screen));
  }
  return screens;
}
