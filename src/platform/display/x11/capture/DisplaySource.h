#pragma once

#include "platform/display/x11/capture/CaptureSource.h"
#include "platform/display/x11/capture/DamageWatch.h"
#include "platform/display/x11/capture/ExclusionCompositor.h"
#include "platform/display/x11/capture/ImageGrabber.h"
#include "platform/display/x11/capture/RepaintWait.h"

#include <QRectF>

#include <memory>
#include <set>

class XcbConnection;

// A display, or a rectangle of it, with some windows left out. It follows
// the display through RandR changes and ends when the display goes away.
// With windows to leave out, the first picture waits for the redirected
// windows to repaint (see RepaintWait).
class DisplaySource final : public CaptureSource {
 public:
  // None with a reason when the display does not exist or the rectangle
  // (in the display's own points, origin at its top left) lies outside it.
  static std::unique_ptr<DisplaySource> open(XcbConnection& connection, uint32_t displayID,
                                             const std::optional<QRectF>& sourceRect,
                                             const CaptureFilter& filter, QString& error);

  void handleEvent(const xcb_generic_event_t& event) override;
  std::optional<QString> endReason() override { return endReason_; }
  // The windows' pictures are needed only where one of ours lies over the
  // area: without that the root is right at once.
  bool isReady() const override;
  bool hasChanged() const override { return damage_.hasChanged() || layoutChanged_; }
  std::optional<SourcePicture> grab(const std::optional<GrabTarget>& target) override;
  QRect rootArea() override { return area_; }

 private:
  DisplaySource(XcbConnection& connection, uint32_t displayID, const std::optional<QRectF>& sourceRect,
                const CaptureFilter& filter);
  enum class Location { found, noDisplay, outsideDisplay };
  // Finds the rectangle to grab on the root.
  Location locate();

  XcbConnection& connection_;
  const uint32_t displayID_;
  const std::optional<QRectF> sourceRect_;
  ImageGrabber grabber_;
  ExclusionCompositor compositor_;
  DamageWatch damage_;
  RepaintWait repaintWait_;
  QRect area_;
  bool layoutChanged_ = false;
  std::optional<QString> endReason_;
};
