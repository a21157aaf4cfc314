target_sources(brivora_platform PRIVATE
  display/x11/capture/CaptureSession.cpp display/x11/capture/CaptureSession.h
  display/x11/capture/CaptureSource.cpp display/x11/capture/CaptureSource.h
  display/x11/capture/CaptureTexts.cpp display/x11/capture/CaptureTexts.h
  display/CompositingWatch.h
  display/x11/capture/CursorOverlay.cpp display/x11/capture/CursorOverlay.h
  display/x11/DisplayConnectionLoss.cpp display/DisplayConnectionLoss.h
  display/drm/HardwareRendering.cpp display/HardwareRendering.h
  display/x11/capture/DamageWatch.cpp display/x11/capture/DamageWatch.h
  display/DisplayServerProbe.h
  display/x11/capture/DisplaySource.cpp display/x11/capture/DisplaySource.h
  display/x11/capture/ExclusionCompositor.cpp display/x11/capture/ExclusionCompositor.h
  display/x11/capture/FrameDelivery.cpp display/x11/capture/FrameDelivery.h
  display/x11/capture/FrameFitting.cpp display/x11/capture/FrameFitting.h
  display/x11/capture/FrameTicker.cpp display/x11/capture/FrameTicker.h
  display/x11/capture/ImageGrabber.cpp display/x11/capture/ImageGrabber.h
  display/OwnWindowRegistry.cpp display/OwnWindowRegistry.h
  display/x11/PanelWindowHints.cpp display/PanelWindowHints.h
  display/x11/QtXcbConnection.cpp display/x11/QtXcbConnection.h
  display/PointerLocation.h
  display/x11/RandrDisplays.cpp display/x11/RandrDisplays.h
  display/x11/capture/RepaintWait.h
  display/ScreenCapture.h
  display/ScreenContent.h
  display/ScreenList.h
  display/x11/capture/SharedFrames.cpp display/x11/capture/SharedFrames.h
  display/x11/capture/SharedMemoryStock.cpp display/x11/capture/SharedMemoryStock.h
  display/x11/TopLevelWindows.cpp display/x11/TopLevelWindows.h
  display/x11/WindowList.cpp display/x11/WindowList.h
  display/x11/WindowProperties.cpp display/x11/WindowProperties.h
  display/x11/capture/WindowSource.cpp display/x11/capture/WindowSource.h
  display/WindowStacking.h
  display/x11/capture/XcbCaptureStream.cpp display/x11/capture/XcbCaptureStream.h
  display/x11/XcbCompositingWatch.cpp display/x11/XcbCompositingWatch.h
  display/x11/XcbConnection.cpp display/x11/XcbConnection.h
  display/x11/XcbDisplayServerProbe.cpp display/x11/XcbDisplayServerProbe.h
  display/x11/XcbPointerLocation.cpp display/x11/XcbPointerLocation.h
  display/x11/XcbReply.h
  display/x11/capture/XcbScreenCaptureService.cpp display/x11/capture/XcbScreenCaptureService.h
  display/x11/XcbScreenList.cpp display/x11/XcbScreenList.h
  display/x11/XcbWindowStacking.cpp display/x11/XcbWindowStacking.h
)
# libyuv ships no pkg-config file.
target_link_libraries(brivora_platform PRIVATE PkgConfig::XCB yuv)
# Invisible windows that take the pointer for the capture overlays, and
# whether transparent pixels blend.
target_sources(brivora_platform PRIVATE
  display/x11/CompositingSelection.cpp display/x11/CompositingSelection.h
  display/PointerCatchWindow.h
  display/x11/XcbPointerCatchWindow.cpp display/x11/XcbPointerCatchWindow.h
)
# The outline of our translucent windows where no compositing manager blends them.
target_sources(brivora_platform PRIVATE display/x11/WindowShape.cpp display/WindowShape.h)
