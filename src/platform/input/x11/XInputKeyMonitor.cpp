#include "platform/input/x11/XInputKeyMonitor.h"

#include "core/Localization.h"
#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"
#include "platform/input/x11/KeyCodeTranslation.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <xcb/xinput.h>

#include <cstdlib>

XInputKeyMonitor::XInputKeyMonitor(QObject* parent) : QObject(parent) {}

XInputKeyMonitor::~XInputKeyMonitor() { stop(); }

bool XInputKeyMonitor::start(Handler onKeyDown) {
  stop();
  unavailableReason_.clear();
  QString error;
  connection_ = XcbConnection::open(error);
  if (!connection_) {
    fail(::tr("X 디스플레이에 연결할 수 없어 전역 단축키가 동작하지 않습니다.",
              "Global shortcuts are unavailable: the X display cannot be reached."));
    return false;
  }
  if (!selectRawKeyEvents()) {
    fail(::tr("X 서버에 XInput 2 확장이 없어 전역 단축키가 동작하지 않습니다.",
              "Global shortcuts are unavailable: the X server lacks the XInput 2 extension."));
    return false;
  }
  xcb_connection_t* c = connection_->get();
  mapping_.load(c);
  // Asked after the selection: a key let go in between arrives as a release,
  // so no modifier can stay held by mistake.
  const auto keymap = replyTo(xcb_query_keymap_reply, c, xcb_query_keymap(c));
  if (keymap) heldKeys_.reset(std::span<const uint8_t, 32>(keymap->keys, 32));

  onKeyDown_ = std::move(onKeyDown);
  notifier_ = new QSocketNotifier(connection_->fileDescriptor(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &XInputKeyMonitor::readEvents);
  // Waiting for the replies above may have queued events the socket no longer announces.
  QMetaObject::invokeMethod(this, &XInputKeyMonitor::readEvents, Qt::QueuedConnection);
  return true;
}

void XInputKeyMonitor::stop() {
  // Stopping may happen inside the notifier's own signal.
  if (notifier_) {
    notifier_->setEnabled(false);
    notifier_->deleteLater();
    notifier_ = nullptr;
  }
  connection_.reset();
  onKeyDown_ = nullptr;
}

QString XInputKeyMonitor::charactersIgnoringModifiers(uint32_t xKeyCode) const {
  return xKeyCode <= 0xff ? mapping_.charactersIgnoringModifiers(static_cast<uint8_t>(xKeyCode)) : QString();
}

bool XInputKeyMonitor::selectRawKeyEvents() {
  xcb_connection_t* c = connection_->get();
  const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(c, &xcb_input_id);
  if (!xinput || !xinput->present) return false;
  xinputOpcode_ = xinput->major_opcode;
  // The server needs our version before it accepts an XInput 2 selection.
  // From 2.1 on, raw events reach the root window also while another client
  // grabs the keyboard (a window manager's Alt+Tab): a 2.0 client would miss
  // the releases of the modifiers held then.
  const auto version = replyTo(xcb_input_xi_query_version_reply, c, xcb_input_xi_query_version(c, 2, 2));
  if (!version || version->major_version < 2) return false;

  struct {
    xcb_input_event_mask_t head;
    uint32_t bits;
  } mask{};
  // Master devices only: each slave's key press is also reported through its master.
  mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
  mask.head.mask_len = 1;
  mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE;
  const XcbReply<xcb_generic_error_t> error(
      xcb_request_check(c, xcb_input_xi_select_events_checked(c, connection_->root(), 1, &mask.head)));
  return !error;
}

void XInputKeyMonitor::readEvents() {
  while (connection_) {
    const XcbReply<xcb_generic_event_t> event(xcb_poll_for_event(connection_->get()));
    if (!event) break;
    // The handler may stop the monitor; the loop then ends.
    handle(*event);
  }
  if (connection_ && connection_->hasFailed())
    fail(::tr("X 서버와의 연결이 끊겨 전역 단축키가 멈췄습니다.",
              "Global shortcuts stopped: the connection to the X server was lost."));
}

void XInputKeyMonitor::handle(const xcb_generic_event_t& event) {
  const uint8_t type = event.response_type & 0x7f;
  if (type == XCB_MAPPING_NOTIFY) {
    const auto& notify = reinterpret_cast<const xcb_mapping_notify_event_t&>(event);
    if (notify.request == XCB_MAPPING_KEYBOARD) mapping_.load(connection_->get());
    return;
  }
  if (type != XCB_GE_GENERIC) return;
  const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
  if (generic.extension != xinputOpcode_) return;
  // Press and release share one layout.
  const auto& raw = reinterpret_cast<const xcb_input_raw_key_press_event_t&>(event);
  if (raw.detail > 0xff) return;
  const auto xKeyCode = static_cast<uint8_t>(raw.detail);
  if (generic.event_type == XCB_INPUT_RAW_KEY_RELEASE) {
    heldKeys_.release(xKeyCode);
    return;
  }
  if (generic.event_type != XCB_INPUT_RAW_KEY_PRESS) return;
  const bool wasHeld = heldKeys_.press(xKeyCode);
  const auto keyCode = KeyCodeTranslation::virtualKeyCode(xKeyCode);
  if (!keyCode || !onKeyDown_) return;
  KeyDownEvent keyDown;
  keyDown.keyCode = *keyCode;
  keyDown.modifierFlags = heldKeys_.modifierFlags([this](uint8_t key) { return mapping_.baseKeysym(key); });
  keyDown.charactersIgnoringModifiers = mapping_.charactersIgnoringModifiers(xKeyCode);
  keyDown.isRepeat = wasHeld || (raw.flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT) != 0;
  keyDown.serverTime = raw.time;
  onKeyDown_(keyDown);
}

void XInputKeyMonitor::fail(const QString& reason) {
  stop();
  unavailableReason_ = reason;
}
