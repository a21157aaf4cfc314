#pragma once

#include "platform/display/x11/capture/CaptureSource.h"
#include "platform/display/x11/capture/DamageWatch.h"
#include "platform/display/x11/capture/ImageGrabber.h"
#include "platform/display/x11/capture/RepaintWait.h"

#include <memory>

class XcbConnection;

// One window's own picture, whole even where other windows cover it: the
// window is redirected by XComposite (automatically, so the screen does not
// change) and read from its pixmap, named anew whenever its size changes.
// It ends when the window is unmapped or destroyed.
class WindowSource final : public CaptureSource {
 public:
  // None with a reason when the window does not exist or is not on screen.
  static std::unique_ptr<WindowSource> open(XcbConnection& connection, xcb_window_t window, QString& error);
  ~WindowSource() override;

  void handleEvent(const xcb_generic_event_t& event) override;
  std::optional<QString> endReason() override;
  bool isReady() const override { return repaintWait_.isOver(damage_.lastChange()); }
  bool hasChanged() const override { return damage_.hasChanged() || pixmap_ == XCB_NONE; }
  std::optional<SourcePicture> grab(const std::optional<GrabTarget>& target) override;
  QRect rootArea() override;

 private:
  WindowSource(XcbConnection& connection, xcb_window_t window, const QSize& size, int border);
  void dropPixmap();

  XcbConnection& connection_;
  const xcb_window_t window_;
  ImageGrabber grabber_;
  DamageWatch damage_;
  RepaintWait repaintWait_;
  QSize size_;
  int border_;
  xcb_pixmap_t pixmap_ = XCB_NONE;
  // Set by an unmap or a destruction; a reparenting window manager unmaps
  // and maps again, so whether the window is really gone is asked later.
  bool mayBeGone_ = false;
  std::optional<QString> endReason_;
};
