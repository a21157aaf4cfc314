#include "platform/display/x11/capture/WindowSource.h"

#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"
#include "platform/display/x11/capture/CaptureTexts.h"

#include <xcb/composite.h>

namespace {

bool isViewable(XcbConnection& connection, xcb_window_t window) {
  xcb_connection_t* c = connection.get();
  const auto attributes = replyTo(xcb_get_window_attributes_reply, c, xcb_get_window_attributes(c, window));
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

}  // namespace

std::unique_ptr<WindowSource> WindowSource::open(XcbConnection& connection, xcb_window_t window, QString& error) {
  xcb_connection_t* c = connection.get();
  const auto attributes = replyTo(xcb_get_window_attributes_reply, c, xcb_get_window_attributes(c, window));
  const auto geometry = replyTo(xcb_get_geometry_reply, c, xcb_get_geometry(c, window));
  if (!attributes || !geometry || window == connection.root()) {
    error = CaptureTexts::windowMissing();
    return nullptr;
  }
  if (attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY) {
    error = CaptureTexts::windowWithoutPicture();
    return nullptr;
  }
  if (geometry->depth != 24 && geometry->depth != 32) {
    error = CaptureTexts::windowPixelDepth(geometry->depth);
    return nullptr;
  }
  if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
    error = CaptureTexts::windowNotOnScreen();
    return nullptr;
  }
  if (!connection.hasComposite()) {
    error = CaptureTexts::noComposite();
    return nullptr;
  }
  std::unique_ptr<WindowSource> source(
      new WindowSource(connection, window, QSize(geometry->width, geometry->height), geometry->border_width));
  const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &events);
  // After the damage watch exists, so that the repaint shows as damage.
  xcb_composite_redirect_window(c, window, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
  // The redirection damages the window by itself as the server copies what
  // was visible into the new pixmap: only damage after that is a repaint.
  connection.sync();
  takeQueuedEvents(connection, *source);
  source->repaintWait_.begin();
  return source;
}

WindowSource::WindowSource(XcbConnection& connection, xcb_window_t window, const QSize& size, int border)
    : connection_(connection),
      window_(window),
      grabber_(connection),
      damage_(connection, window),
      size_(size),
      border_(border) {}

WindowSource::~WindowSource() { dropPixmap(); }

void WindowSource::handleEvent(const xcb_generic_event_t& event) {
  if (damage_.handle(event)) return;
  switch (event.response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
      const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      if (configure.window != window_) return;
      const QSize size(configure.width, configure.height);
      if (size == size_ && configure.border_width == border_) return;
      // The server gave the window a new pixmap; the named one is the old.
      size_ = size;
      border_ = configure.border_width;
      dropPixmap();
      return;
    }
    case XCB_UNMAP_NOTIFY:
      if (reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window != window_) return;
      break;
    case XCB_DESTROY_NOTIFY:
      if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window != window_) return;
      break;
    default:
      return;
  }
  mayBeGone_ = true;
  dropPixmap();
}

std::optional<QString> WindowSource::endReason() {
  if (mayBeGone_ && !endReason_) {
    mayBeGone_ = false;
    if (!isViewable(connection_, window_)) endReason_ = CaptureTexts::windowClosed();
  }
  return endReason_;
}

std::optional<SourcePicture> WindowSource::grab(const std::optional<GrabTarget>& target) {
  if (endReason_) return std::nullopt;
  xcb_connection_t* c = connection_.get();
  if (pixmap_ == XCB_NONE) {
    pixmap_ = xcb_generate_id(c);
    xcb_composite_name_window_pixmap(c, window_, pixmap_);
  }
  damage_.markRead();
  // The pixmap includes the border; the picture is what lies inside it.
  const QRect inside(QPoint(border_, border_), size_);
  uint8_t* pixels = nullptr;
  if (target && target->size == size_) {
    pixels = grabber_.grabInto(pixmap_, inside, target->segment, target->pixels);
  } else {
    grabber_.reserve(size_.width(), size_.height(), 1);
    pixels = grabber_.grab(pixmap_, inside, 0);
  }
  if (!pixels) {
    // Unmapped or resized just now: the events tell which at the next tick.
    dropPixmap();
    mayBeGone_ = true;
    return std::nullopt;
  }
  return SourcePicture{pixels, size_};
}

QRect WindowSource::rootArea() {
  xcb_connection_t* c = connection_.get();
  const auto origin =
      replyTo(xcb_translate_coordinates_reply, c, xcb_translate_coordinates(c, window_, connection_.root(), 0, 0));
  return origin ? QRect(QPoint(origin->dst_x, origin->dst_y), size_) : QRect();
}

void WindowSource::dropPixmap() {
  if (pixmap_ == XCB_NONE) return;
  xcb_free_pixmap(connection_.get(), pixmap_);
  pixmap_ = XCB_NONE;
}
