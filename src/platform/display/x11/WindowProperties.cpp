/*
 * Reads, for many windows at once, the properties the window listing needs: the pid, WM_CLASS, the
 * title, and the EWMH state and type that tell whether a window stays above or is the desktop. Six
 * property requests for every window go out before the first reply is read, and propertiesFrom
 * then decodes each window's replies in order. The interned atoms come back as one list whose
 * order must match the Atom enum.
 */
#include "platform/display/x11/WindowProperties.h"

#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"

#include <QByteArray>
#include <QList>

#include <algorithm>

namespace {

// Longer titles and atom lists than this are cut; counted in 32-bit units.
constexpr uint32_t textLength = 1024;
constexpr uint32_t atomListLength = 64;

// Indexes into the interned atom list; firstAboveType starts a range that runs to the end of the
// list, so every type interned after it counts as staying above.
enum Atom { pidAtom, netNameAtom, utf8Atom, stateAtom, aboveAtom, typeAtom, desktopType, firstAboveType };

// One pending property read per field, for a single window.
struct Requests {
  xcb_get_property_cookie_t pid, windowClass, netName, name, state, type;
};

// Only 8-bit data reads as text; no reply or any other format gives empty bytes.
QByteArray bytesOf(const xcb_get_property_reply_t* reply) {
  if (!reply || reply->format != 8) return {};
  return {static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply)};
}

std::vector<xcb_atom_t> atomsOf(const xcb_get_property_reply_t* reply) {
  if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) return {};
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
  // The value length is in bytes, so a list of 3 atoms reports 12 and is read back as 3.
  return {atoms, atoms + xcb_get_property_value_length(reply) / 4};
}

WindowProperties propertiesFrom(xcb_connection_t* c, const Requests& requests, const std::vector<xcb_atom_t>& atoms) {
  WindowProperties properties;
  const auto pid = replyTo(xcb_get_property_reply, c, requests.pid);
  // The pid is taken only from a 32-bit CARDINAL of at least 4 bytes; otherwise it keeps its
  // default.
  if (pid && pid->type == XCB_ATOM_CARDINAL && pid->format == 32 && xcb_get_property_value_length(pid.get()) >= 4) {
    properties.pid = *static_cast<const int32_t*>(xcb_get_property_value(pid.get()));
  }

  // WM_CLASS holds two NUL-terminated strings: the instance, then the class.
  const auto windowClass = replyTo(xcb_get_property_reply, c, requests.windowClass);
  // Terminated strings split into a trailing empty part too: "a\0B\0" gives "a", "B" and "". Fewer
  // than two parts leave both names unset.
  const QList<QByteArray> classParts = bytesOf(windowClass.get()).split('\0');
  if (classParts.size() >= 2) {
    properties.instanceName = QString::fromLocal8Bit(classParts[0]);
    properties.className = QString::fromLocal8Bit(classParts[1]);
  }

  const auto netName = replyTo(xcb_get_property_reply, c, requests.netName);
  const auto name = replyTo(xcb_get_property_reply, c, requests.name);
  // _NET_WM_NAME wins when it is UTF8_STRING; WM_NAME is read as UTF-8 only when it has that type
  // too.
  if (netName && netName->type == atoms[utf8Atom]) {
    properties.title = QString::fromUtf8(bytesOf(netName.get()));
  } else if (name && name->type == atoms[utf8Atom]) {
    properties.title = QString::fromUtf8(bytesOf(name.get()));
  } else {
    // A STRING is Latin-1; compound text in a Latin-1 locale reads the same.
    properties.title = QString::fromLatin1(bytesOf(name.get()));
  }

  const auto state = replyTo(xcb_get_property_reply, c, requests.state);
  const auto type = replyTo(xcb_get_property_reply, c, requests.type);
  const std::vector<xcb_atom_t> states = atomsOf(state.get());
  const std::vector<xcb_atom_t> types = atomsOf(type.get());
  // find_first_of matches any of the window's types against every atom from the dock type to the
  // end of the list.
  const auto aboveTypes = atoms.begin() + firstAboveType;
  properties.staysAbove = std::find(states.begin(), states.end(), atoms[aboveAtom]) != states.end() ||
                          std::find_first_of(types.begin(), types.end(), aboveTypes, atoms.end()) != types.end();
  properties.isDesktop = std::find(types.begin(), types.end(), atoms[desktopType]) != types.end();
  return properties;
}

}  // namespace

std::vector<WindowProperties> readWindowProperties(XcbConnection& connection,
                                                   const std::vector<xcb_window_t>& windows) {
  // With no windows, not even the atoms are interned.
  if (windows.empty()) return {};
  xcb_connection_t* c = connection.get();
  // These names must follow the order of the Atom enum, with the above types last.
  const std::vector<xcb_atom_t> atoms = connection.atoms(
      {"_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_WINDOW_TYPE",
       "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_NOTIFICATION", "_NET_WM_WINDOW_TYPE_TOOLTIP",
       "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"});
  std::vector<Requests> requests;
  requests.reserve(windows.size());
  for (const xcb_window_t window : windows) {
    // The offset is 0 and the length is in 32-bit units, so a title longer than 4096 bytes comes
    // back cut.
    const auto read = [&](xcb_atom_t property, xcb_atom_t type, uint32_t length) {
      return xcb_get_property(c, 0, window, property, type, 0, length);
    };
    // The order follows Requests. WM_NAME is asked for with any type, so STRING and UTF8_STRING
    // titles both come back; the other reads name a type, and a mismatch returns the actual type
    // without the data.
    requests.push_back(
        {read(atoms[pidAtom], XCB_ATOM_CARDINAL, 1), read(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, textLength),
         read(atoms[netNameAtom], atoms[utf8Atom], textLength), read(XCB_ATOM_WM_NAME, XCB_ATOM_ANY, textLength),
         read(atoms[stateAtom], XCB_ATOM_ATOM, atomListLength), read(atoms[typeAtom], XCB_ATOM_ATOM, atomListLength)});
  }
  std::vector<WindowProperties> properties;
  properties.reserve(windows.size());
  // Replies are read in the order the requests went out.
  for (const Requests& request : requests) properties.push_back(propertiesFrom(c, request, atoms));
  return properties;
}
