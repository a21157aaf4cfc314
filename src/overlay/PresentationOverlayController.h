#pragma once

#include "overlay/WindowAnnotationSource.h"

#include <QObject>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <set>

// The presenter's on-screen annotation: its switches (kept in the settings),
// the drawing palette's visibility, and what the recording needs of it — the
// canvas windows the capture keeps and the drawings over a recorded window.
// Main thread, except renderWindowModeAnnotationIfNeeded.
class PresentationOverlayController : public QObject, public WindowAnnotationSource {
  Q_OBJECT
  Q_PROPERTY(bool isClickRippleEnabled READ isClickRippleEnabled WRITE setClickRippleEnabled NOTIFY isClickRippleEnabledChanged)
  Q_PROPERTY(bool isCursorHaloEnabled READ isCursorHaloEnabled WRITE setCursorHaloEnabled NOTIFY isCursorHaloEnabledChanged)
  Q_PROPERTY(bool isKeystrokeHUDEnabled READ isKeystrokeHUDEnabled WRITE setKeystrokeHUDEnabled NOTIFY isKeystrokeHUDEnabledChanged)
  Q_PROPERTY(bool isDrawingToolbarOpen READ isDrawingToolbarOpen WRITE setDrawingToolbarOpen NOTIFY isDrawingToolbarOpenChanged)
 public:
  explicit PresentationOverlayController(QObject* parent = nullptr);

  bool isClickRippleEnabled() const { return isClickRippleEnabled_; }
  void setClickRippleEnabled(bool enabled);
  bool isCursorHaloEnabled() const { return isCursorHaloEnabled_; }
  void setCursorHaloEnabled(bool enabled);
  bool isKeystrokeHUDEnabled() const { return isKeystrokeHUDEnabled_; }
  void setKeystrokeHUDEnabled(bool enabled);
  bool isDrawingToolbarOpen() const { return isDrawingToolbarOpen_; }
  void setDrawingToolbarOpen(bool open);
  void toggleDrawingToolbar() { setDrawingToolbarOpen(!isDrawingToolbarOpen_); }

  // Window ids of the annotation canvases, which the capture keeps in the
  // picture although they are ours.
  const std::set<uint32_t>& capturableCanvasWindowIDs() const { return capturableCanvasWindowIDs_; }

  // The rectangle being captured (flipped screen coordinates), set by the model.
  std::function<QRectF()> activeCaptureFocusRectProvider;

  std::optional<QImage> renderWindowModeAnnotationIfNeeded(const QRectF& windowAppKitFrame, int pixelWidth,
                                                           int pixelHeight) override;

  void shutdown();

 signals:
  void isClickRippleEnabledChanged();
  void isCursorHaloEnabledChanged();
  void isKeystrokeHUDEnabledChanged();
  void isDrawingToolbarOpenChanged();

 private:
  void setStoredSwitch(bool& field, bool value, const char* key, void (PresentationOverlayController::*changed)());

  bool isClickRippleEnabled_ = false;
  bool isCursorHaloEnabled_ = false;
  bool isKeystrokeHUDEnabled_ = false;
  bool isDrawingToolbarOpen_ = false;
  std::set<uint32_t> capturableCanvasWindowIDs_;
};
