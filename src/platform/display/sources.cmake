target_sources(brivora_platform PRIVATE
  display/CaptureSession.cpp display/CaptureSession.h
  display/CaptureSource.cpp display/CaptureSource.h
  display/CaptureTexts.cpp display/CaptureTexts.h
  display/CompositingWatch.h
  display/CursorOverlay.cpp display/CursorOverlay.h
  display/DisplayConnectionLoss.cpp display/DisplayConnectionLoss.h
  display/DamageWatch.cpp display/DamageWatch.h
  display/DisplayServerProbe.h
  display/DisplaySource.cpp display/DisplaySource.h
  display/ExclusionCompositor.cpp display/ExclusionCompositor.h
  display/FrameDelivery.cpp display/FrameDelivery.h
  display/FrameFitting.cpp display/FrameFitting.h
  display/FrameTicker.cpp display/FrameTicker.h
  display/HelpTipWindow.cpp display/HelpTipWindow.h
  display/ImageGrabber.cpp display/ImageGrabber.h
  display/OwnWindowRegistry.cpp display/OwnWindowRegistry.h
  display/PanelWindowHints.cpp display/PanelWindowHints.h
  display/PointerLocation.h
  display/RandrDisplays.cpp display/RandrDisplays.h
  display/RepaintWait.h
  display/ScreenCapture.h
  display/ScreenContent.h
  display/ScreenList.h
  display/SharedFrames.cpp display/SharedFrames.h
  display/TopLevelWindows.cpp display/TopLevelWindows.h
  display/WindowList.cpp display/WindowList.h
  display/WindowProperties.cpp display/WindowProperties.h
  display/WindowSource.cpp display/WindowSource.h
  display/WindowStacking.h
  display/XcbCaptureStream.cpp display/XcbCaptureStream.h
  display/XcbCompositingWatch.cpp display/XcbCompositingWatch.h
  display/XcbConnection.cpp display/XcbConnection.h
  display/XcbDisplayServerProbe.cpp display/XcbDisplayServerProbe.h
  display/XcbPointerLocation.cpp display/XcbPointerLocation.h
  display/XcbReply.h
  display/XcbScreenCaptureService.cpp display/XcbScreenCaptureService.h
  display/XcbScreenList.cpp display/XcbScreenList.h
  display/XcbWindowStacking.cpp display/XcbWindowStacking.h
)
# libyuv ships no pkg-config file.
target_link_libraries(brivora_platform PRIVATE PkgConfig::XCB yuv)
# Invisible windows that take the pointer for the capture overlays, and
# whether transparent pixels blend.
target_sources(brivora_platform PRIVATE
  display/CompositingManager.cpp display/CompositingManager.h
  display/PointerCatchWindow.h
  display/XcbPointerCatchWindow.cpp display/XcbPointerCatchWindow.h
)
# The outline of our translucent windows where no compositing manager blends them.
target_sources(brivora_platform PRIVATE display/WindowShape.cpp display/WindowShape.h)
