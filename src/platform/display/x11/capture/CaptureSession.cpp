/*
 * Opens one capture on an X connection of its own and runs it frame by frame. open() checks the
 * frame size, connects, and builds a display or window source. The session then routes each event
 * to the pointer overlay first and to the source otherwise. hasChanged() and render() see only
 * what processEvents() or waitUntilReady() has taken in. render() grabs into a frame's shared
 * memory when it can, blends the pointer in at picture size, and fits the result into the frame
 * unless it already landed there.
 */
#include "platform/display/x11/capture/CaptureSession.h"

#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"
#include "platform/display/x11/capture/CaptureTexts.h"
#include "platform/display/x11/capture/CursorOverlay.h"
#include "platform/display/x11/capture/DisplaySource.h"
#include "platform/display/x11/capture/FrameFitting.h"
#include "platform/display/x11/capture/SharedFrames.h"
#include "platform/display/x11/capture/WindowSource.h"
#include "platform/media/PixelBuffer.h"

#include <poll.h>

namespace {

// Beyond any display; also keeps the frame's byte count far from overflow.
constexpr int largestFrameSide = 16384;
// How long waitUntilReady() blocks on the socket per round; data arriving ends the wait early, so
// readiness is rechecked at least this often.
constexpr int readyPollMs = 10;

}  // namespace

std::unique_ptr<CaptureSession> CaptureSession::open(const CaptureFilter& filter,
                                                     const CaptureConfiguration& configuration, QString& error,
                                                     SharedMemoryStock* stock) {
  // Zero, negative and oversized sides are refused before any connection is made; e.g. 20000 x 100
  // fails here with both numbers in the text.
  if (configuration.width <= 0 || configuration.height <= 0 || configuration.width > largestFrameSide ||
      configuration.height > largestFrameSide) {
    error = CaptureTexts::frameSizeRefused(configuration.width, configuration.height);
    return nullptr;
  }
  // A failed connection or source returns null; this function adds nothing to error in those
  // cases.
  std::unique_ptr<XcbConnection> connection = XcbConnection::open(error);
  if (!connection) return nullptr;
  std::unique_ptr<CaptureSource> source;
  // Any kind other than display is taken as a window capture.
  if (filter.kind == CaptureFilter::Kind::display) {
    source =
        DisplaySource::open(*connection, filter.displayID, configuration.sourceRect, filter, error);
  } else {
    source = WindowSource::open(*connection, filter.windowID, error);
  }
  if (!source) return nullptr;
  // Sends the requests the source queued while opening, such as event selections, so the server
  // acts on them before the first processEvents().
  xcb_flush(connection->get());
  return std::unique_ptr<CaptureSession>(
      new CaptureSession(std::move(connection), std::move(source), configuration, stock));
}

// frames_ is given *connection_, which works only because connection_ is declared, and so
// initialised, before frames_.
CaptureSession::CaptureSession(std::unique_ptr<XcbConnection> connection, std::unique_ptr<CaptureSource> source,
                               const CaptureConfiguration& configuration, SharedMemoryStock* stock)
    : connection_(std::move(connection)),
      source_(std::move(source)),
      frames_(std::make_unique<SharedFrames>(*connection_, stock)),
      frameSize_(configuration.width, configuration.height) {
  // The overlay exists only when the pointer is shown, so every later use checks cursor_ first.
  if (configuration.showsCursor) cursor_ = std::make_unique<CursorOverlay>(*connection_);
}

CaptureSession::~CaptureSession() = default;

std::optional<QString> CaptureSession::processEvents() {
  // Takes only the events available without blocking; XcbReply frees each one at the end of its
  // iteration.
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->get())) {
    const XcbReply<xcb_generic_event_t> owned(event);
    // An event the overlay claims never reaches the source.
    if (!cursor_ || !cursor_->handleEvent(*event)) source_->handleEvent(*event);
  }
  // A lost connection is reported ahead of any reason the source has.
  if (connection_->hasFailed()) return CaptureTexts::connectionLost();
  return source_->endReason();
}

bool CaptureSession::isReady() const { return source_->isReady(); }

// The loop has no count of its own: it ends only when the source reports ready or a reason to end
// appears.
bool CaptureSession::waitUntilReady(QString& error) {
  for (;;) {
    if (const std::optional<QString> reason = processEvents()) {
      error = *reason;
      return false;
    }
    if (source_->isReady()) return true;
    pollfd descriptor{connection_->fileDescriptor(), POLLIN, 0};
    // The result is ignored: a timeout and arriving data both lead to another round of
    // processEvents().
    poll(&descriptor, 1, readyPollMs);
  }
}

// The source is asked first. Only when it reports no change is the pointer re-read, which may cost
// a round trip, and compared with its last drawing.
bool CaptureSession::hasChanged() {
  if (source_->hasChanged()) return true;
  if (!cursor_) return false;
  cursor_->update();
  return cursor_->hasChangedOver(source_->rootArea());
}

std::unique_ptr<PixelBuffer> CaptureSession::makeFrame() {
  return frames_->make(frameSize_.width(), frameSize_.height());
}

bool CaptureSession::render(PixelBuffer& frame) {
  std::optional<GrabTarget> target;
  // Only a frame whose memory belongs to a known shared segment becomes a target; any other frame
  // gets the picture in the source's memory and is fitted afterwards.
  if (const std::optional<xcb_shm_seg_t> segment = frames_->segmentOf(frame)) {
    target = GrabTarget{*segment, frame.data(), QSize(frame.width(), frame.height())};
  }
  const std::optional<SourcePicture> picture = source_->grab(target);
  if (!picture) return false;
  if (cursor_) {
    cursor_->update();
    const QRect area = source_->rootArea();
    // The pointer is blended at picture size, before fitting, at the root area's top left. An
    // empty area leaves it out.
    if (!area.isEmpty()) cursor_->drawOnto(picture->pixels, QRect(area.topLeft(), picture->size));
  }
  // Grabbed into the frame itself: it is done.
  if (picture->pixels != frame.data()) drawFitted(picture->pixels, picture->size, frame);
  return true;
}
