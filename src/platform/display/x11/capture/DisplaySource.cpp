/*
 * Captures a display's rectangle of the root, optionally with windows left out through
 * ExclusionCompositor. locate() maps the requested rectangle onto the root and points the damage
 * watch at it. open() fails on its result, subscribes to RandR changes and starts the repaint wait
 * once redirection has happened. RandR events only set a flag; the next grab re-locates and ends
 * the capture if the display vanished or the rectangle fell outside it.
 */
#include "platform/display/x11/capture/DisplaySource.h"

#include "platform/display/x11/RandrDisplays.h"
#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/capture/CaptureTexts.h"

#include <xcb/randr.h>

std::unique_ptr<DisplaySource> DisplaySource::open(XcbConnection& connection, uint32_t displayID,
                                                   const std::optional<QRectF>& sourceRect,
                                                   const CaptureFilter& filter, QString& error) {
  std::unique_ptr<DisplaySource> source(new DisplaySource(connection, displayID, sourceRect, filter));
  // The source is built before locating because locate() works on its members; on failure the
  // source is destroyed with the error set.
  switch (source->locate()) {
    case Location::found:
      break;
    case Location::noDisplay:
      error = CaptureTexts::displayMissing();
      return nullptr;
    case Location::outsideDisplay:
      error = CaptureTexts::areaOutsideDisplay();
      return nullptr;
  }
  if (connection.hasRandr()) {
    xcb_randr_select_input(
        connection.get(), connection.root(),
        XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
  }
  // Redirected from the start, not when a left-out window first covers
  // something: the windows beneath it have repainted their whole pictures
  // by then. The damage the redirection itself causes is no repaint.
  if (source->compositor_.redirect()) {
    // The round trip brings in the events the redirection caused, and handling them before begin()
    // starts the wait after them.
    connection.sync();
    takeQueuedEvents(connection, *source);
    source->repaintWait_.begin();
  }
  return source;
}

DisplaySource::DisplaySource(XcbConnection& connection, uint32_t displayID, const std::optional<QRectF>& sourceRect,
                             const CaptureFilter& filter)
    : connection_(connection),
      displayID_(displayID),
      sourceRect_(sourceRect),
      grabber_(connection),
      compositor_(connection, grabber_, filter),
      damage_(connection, connection.root()) {}

DisplaySource::Location DisplaySource::locate() {
  const std::optional<DisplayInfo> display = findDisplay(connection_, displayID_);
  if (!display) return Location::noDisplay;
  const QRect frame = display->frame.toRect();
  // The rectangle is shifted by the display's top left, widened to whole pixels and clipped to the
  // display; e.g. a display at (1920, 0) and rect (100, 50, 200.5 x 100) give (2020, 50, 201 x
  // 100).
  area_ = sourceRect_ ? sourceRect_->translated(display->frame.topLeft()).toAlignedRect() & frame : frame;
  damage_.watchOnly(area_);
  return area_.isEmpty() ? Location::outsideDisplay : Location::found;
}

void DisplaySource::handleEvent(const xcb_generic_event_t& event) {
  // Damage notifications are taken first; other events are checked for RandR screen, CRTC or
  // output changes.
  if (damage_.handle(event)) return;
  const uint8_t type = event.response_type & 0x7f;
  const uint8_t randrBase = connection_.randrEventBase();
  if (connection_.hasRandr() &&
      (type == randrBase + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == randrBase + XCB_RANDR_NOTIFY)) {
    layoutChanged_ = true;
  }
}

bool DisplaySource::isReady() const {
  // Ready once the repaint wait is over, judged by the last damage, or at once when no left-out
  // window lies over the area.
  return repaintWait_.isOver(damage_.lastChange()) || !compositor_.coversAnything(area_);
}

std::optional<SourcePicture> DisplaySource::grab(const std::optional<GrabTarget>& target) {
  if (endReason_) return std::nullopt;
  // Layout changes are followed only here. A failure records the end reason, which endReason()
  // reports and which stops every later grab.
  if (layoutChanged_) {
    layoutChanged_ = false;
    switch (locate()) {
      case Location::found:
        break;
      case Location::noDisplay:
        endReason_ = CaptureTexts::displayDisconnected();
        return std::nullopt;
      case Location::outsideDisplay:
        endReason_ = CaptureTexts::areaOutsideDisplay();
        return std::nullopt;
    }
  }
  // Marked before reading, so damage that arrives during the grab counts for the next one.
  damage_.markRead();
  // The frame is a target only when its size matches the area exactly; otherwise the picture goes
  // into the grabber's memory.
  uint8_t* pixels = compositor_.grab(area_, target && target->size == area_.size() ? target : std::nullopt);
  if (!pixels) return std::nullopt;
  return SourcePicture{pixels, area_.size()};
}
