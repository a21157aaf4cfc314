/*
 * Opens a private xcb connection to the display that DISPLAY names and takes the root of the
 * screen the name selects. It then learns, once, which capture-related extensions the server
 * offers. open() is the only way in: it returns null with a reason on each failure, and it hands
 * out the connection only after negotiateExtensions() has filled in the flags and event bases the
 * accessors return. sync() and atoms() send their requests before waiting, so each batch costs one
 * round trip.
 */
#include "platform/display/x11/XcbConnection.h"

#include "platform/display/x11/XcbReply.h"
#include "platform/display/x11/capture/CaptureTexts.h"

#include <xcb/composite.h>
#include <xcb/damage.h>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>

std::unique_ptr<XcbConnection> XcbConnection::open(QString& error) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    error = CaptureTexts::noDisplayVariable();
    return nullptr;
  }
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(display, &screenNumber);
  // xcb_connect returns a connection object even when it fails, so the error is read from that
  // object and the object must still be disconnected.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    error = CaptureTexts::cannotConnect(QString::fromLocal8Bit(display));
    return nullptr;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // Steps to the screen number parsed from the display name, so ":0.1" gives 1. A number past the
  // last screen leaves rem at 0 and is reported as no such screen.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) {
    xcb_disconnect(connection);
    error = CaptureTexts::noSuchScreen(QString::fromLocal8Bit(display), screenNumber);
    return nullptr;
  }
  std::unique_ptr<XcbConnection> opened(new XcbConnection(connection, screens.data->root));
  opened->negotiateExtensions();
  return opened;
}

XcbConnection::XcbConnection(xcb_connection_t* connection, xcb_window_t root) : connection_(connection), root_(root) {}

XcbConnection::~XcbConnection() { xcb_disconnect(connection_); }

// Replies arrive in request order, so once this reply has come back the server has handled every
// request sent before it.
void XcbConnection::sync() { replyTo(xcb_get_input_focus_reply, connection_, xcb_get_input_focus(connection_)); }

std::vector<xcb_atom_t> XcbConnection::atoms(std::initializer_list<const char*> names) {
  std::vector<xcb_intern_atom_cookie_t> cookies;
  cookies.reserve(names.size());
  // Every intern request goes out before any reply is read, so n names cost one round trip rather
  // than n.
  for (const char* name : names) {
    cookies.push_back(xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name));
  }
  std::vector<xcb_atom_t> result;
  result.reserve(names.size());
  for (const xcb_intern_atom_cookie_t cookie : cookies) {
    const auto reply = replyTo(xcb_intern_atom_reply, connection_, cookie);
    // Results keep the order of the names. A name whose reply fails gets XCB_ATOM_NONE, so later
    // names do not shift.
    result.push_back(reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE));
  }
  return result;
}

void XcbConnection::negotiateExtensions() {
  // Prefetching sends all the QueryExtension requests together, and each later
  // xcb_get_extension_data then only waits for its answer.
  for (xcb_extension_t* extension :
       {&xcb_shm_id, &xcb_composite_id, &xcb_damage_id, &xcb_xfixes_id, &xcb_randr_id, &xcb_input_id}) {
    xcb_prefetch_extension_data(connection_, extension);
  }
  const auto present = [this](xcb_extension_t* extension) -> const xcb_query_extension_reply_t* {
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection_, extension);
    return data && data->present ? data : nullptr;
  };
  const bool shm = present(&xcb_shm_id) != nullptr;
  const bool composite = present(&xcb_composite_id) != nullptr;
  const xcb_query_extension_reply_t* damage = present(&xcb_damage_id);
  const xcb_query_extension_reply_t* xfixes = present(&xcb_xfixes_id);
  const xcb_query_extension_reply_t* randr = present(&xcb_randr_id);
  const xcb_query_extension_reply_t* xinput = present(&xcb_input_id);

  // The server tracks each client's version of these extensions and refuses
  // their requests until it has been stated; ask for all of them at once.
  xcb_shm_query_version_cookie_t shmCookie{};
  xcb_composite_query_version_cookie_t compositeCookie{};
  xcb_damage_query_version_cookie_t damageCookie{};
  xcb_xfixes_query_version_cookie_t xfixesCookie{};
  xcb_randr_query_version_cookie_t randrCookie{};
  xcb_input_xi_query_version_cookie_t xinputCookie{};
  // Every version request goes out before any reply is read. A cookie left zeroed is never read,
  // because its reply is only asked for under the same flag.
  if (shm) shmCookie = xcb_shm_query_version(connection_);
  if (composite) compositeCookie = xcb_composite_query_version(connection_, 0, 4);
  if (damage) damageCookie = xcb_damage_query_version(connection_, 1, 1);
  if (xfixes) xfixesCookie = xcb_xfixes_query_version(connection_, 5, 0);
  if (randr) randrCookie = xcb_randr_query_version(connection_, 1, 6);
  if (xinput) xinputCookie = xcb_input_xi_query_version(connection_, 2, 2);

  if (shm) hasShm_ = replyTo(xcb_shm_query_version_reply, connection_, shmCookie) != nullptr;
  if (composite) {
    // Naming a window's pixmap came with version 0.2.
    const auto reply = replyTo(xcb_composite_query_version_reply, connection_, compositeCookie);
    // Any major version above 0, or a minor of at least 2, passes: 0.4 is accepted and 0.1 is not.
    hasComposite_ = reply && (reply->major_version > 0 || reply->minor_version >= 2);
  }
  if (damage) {
    hasDamage_ = replyTo(xcb_damage_query_version_reply, connection_, damageCookie) != nullptr;
    // The event base is stored even when the version reply fails, but hasDamage() stays false in
    // that case. The same holds for XFixes and RandR below.
    damageEventBase_ = damage->first_event;
  }
  if (xfixes) {
    hasXFixes_ = replyTo(xcb_xfixes_query_version_reply, connection_, xfixesCookie) != nullptr;
    xfixesEventBase_ = xfixes->first_event;
  }
  if (randr) {
    // Reading the configuration without probing the outputs came with 1.3.
    const auto reply = replyTo(xcb_randr_query_version_reply, connection_, randrCookie);
    // 1.6 passes and 1.2 fails. A major version above 1 passes whatever its minor.
    hasRandr_ = reply && (reply->major_version > 1 || reply->minor_version >= 3);
    randrEventBase_ = randr->first_event;
  }
  if (xinput) {
    const auto reply = replyTo(xcb_input_xi_query_version_reply, connection_, xinputCookie);
    hasXInput2_ = reply && reply->major_version >= 2;
    // XInput 2 events arrive as generic events tagged with this major opcode rather than at an
    // event base.
    xinputOpcode_ = xinput->major_opcode;
  }
}
