/*
 * Builds the display list from RandR's current screen resources and falls back to the root's
 * geometry as a single display. Requests are sent in batches before any reply is read, so each
 * stage costs one round trip rather than one per output: first the info of every output, then the
 * info of every CRTC in use. The RandR output id stands for the display, so a caller matches
 * displays by output, not by CRTC.
 */
#include "platform/display/x11/RandrDisplays.h"

#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"

#include <xcb/randr.h>

#include <algorithm>

namespace {

std::vector<DisplayInfo> activeOutputs(XcbConnection& connection) {
  xcb_connection_t* c = connection.get();
  // The current resources are what the server already knows; no new probe of the outputs is
  // forced.
  const auto resources = replyTo(xcb_randr_get_screen_resources_current_reply, c,
                                 xcb_randr_get_screen_resources_current(c, connection.root()));
  if (!resources) return {};
  const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
  const int outputCount = xcb_randr_get_screen_resources_current_outputs_length(resources.get());

  std::vector<xcb_randr_get_output_info_cookie_t> outputCookies;
  for (int i = 0; i < outputCount; ++i) {
    // Passing the resources' config timestamp ties each query to the configuration the output list
    // came from.
    outputCookies.push_back(xcb_randr_get_output_info(c, outputs[i], resources->config_timestamp));
  }
  std::vector<std::pair<xcb_randr_output_t, xcb_randr_get_crtc_info_cookie_t>> crtcCookies;
  for (int i = 0; i < outputCount; ++i) {
    const auto output = replyTo(xcb_randr_get_output_info_reply, c, outputCookies[i]);
    // Disconnected outputs, and connected ones that drive no CRTC (switched off), give no display.
    if (!output || output->connection != XCB_RANDR_CONNECTION_CONNECTED || output->crtc == XCB_NONE) continue;
    crtcCookies.emplace_back(outputs[i], xcb_randr_get_crtc_info(c, output->crtc, resources->config_timestamp));
  }
  std::vector<DisplayInfo> displays;
  for (const auto& [output, cookie] : crtcCookies) {
    const auto crtc = replyTo(xcb_randr_get_crtc_info_reply, c, cookie);
    // A CRTC of zero width or height is not showing anything and is skipped.
    if (!crtc || crtc->width == 0 || crtc->height == 0) continue;
    // The scale factor stays 1.0: nothing here reads a per-display scale.
    displays.push_back({output, QRectF(crtc->x, crtc->y, crtc->width, crtc->height), 1.0});
  }
  return displays;
}

}  // namespace

std::vector<DisplayInfo> listDisplays(XcbConnection& connection) {
  std::vector<DisplayInfo> displays;
  if (connection.hasRandr()) displays = activeOutputs(connection);
  if (displays.empty()) {
    // The connection setup keeps the size the root had at connection time.
    xcb_connection_t* c = connection.get();
    const auto root = replyTo(xcb_get_geometry_reply, c, xcb_get_geometry(c, connection.root()));
    // When even the root's geometry fails, the list comes back empty.
    if (root) displays.push_back({connection.root(), QRectF(0, 0, root->width, root->height), 1.0});
  }
  return displays;
}

std::optional<DisplayInfo> findDisplay(XcbConnection& connection, uint32_t displayID) {
  // Lists afresh on each call, so the id is matched against the present configuration; the root's
  // id matches only while the fallback is in use.
  const std::vector<DisplayInfo> displays = listDisplays(connection);
  const auto found = std::find_if(displays.begin(), displays.end(),
                                  [displayID](const DisplayInfo& display) { return display.displayID == displayID; });
  if (found == displays.end()) return std::nullopt;
  return *found;
}
