/*
 * Hands a source the events libxcb has already read from the socket, without reading more, freeing
 * each one after the source has seen it.
 */
#include "platform/display/x11/capture/CaptureSource.h"

#include "platform/display/x11/XcbConnection.h"
#include "platform/display/x11/XcbReply.h"

void CaptureSource::takeQueuedEvents(XcbConnection& connection, CaptureSource& source) {
  while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection.get())) {
    const XcbReply<xcb_generic_event_t> owned(event);
    source.handleEvent(*event);
  }
}
