#pragma once

#include "capture/engine/WindowAnnotationSource.h"
#include "overlay/annotation/AnnotationInkColor.h"
#include "overlay/annotation/AnnotationScene.h"
#include "overlay/annotation/AnnotationToolMode.h"
#include "overlay/annotation/CommittedStrokesCache.h"
#include "overlay/annotation/FreehandThinning.h"
#include "overlay/presentation/DrawingPalettePainting.h"
#include "overlay/presentation/PresentationOverlayServices.h"

#include <QObject>
#include <QRectF>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class AnnotationSink;
class DrawingPaletteWindow;
class PresentationCanvasWindow;
class QWindow;
struct KeyDownEvent;

// The presenter's on-screen annotation: its switches (kept in the settings),
// the drawing palette, one transparent canvas per screen that is recorded
// with the screen, the input monitors feeding click ripples, the cursor halo
// and the keystroke text, the 60 Hz animation, and the drawings over a
// recorded window. Points are global, on the root. Main thread, except
// renderWindowModeAnnotationIfNeeded.
class PresentationOverlayController : public QObject, public WindowAnnotationSource {
  Q_OBJECT
  Q_PROPERTY(bool isClickRippleEnabled READ isClickRippleEnabled WRITE setClickRippleEnabled NOTIFY isClickRippleEnabledChanged)
  Q_PROPERTY(bool isCursorHaloEnabled READ isCursorHaloEnabled WRITE setCursorHaloEnabled NOTIFY isCursorHaloEnabledChanged)
  Q_PROPERTY(bool isKeystrokeHUDEnabled READ isKeystrokeHUDEnabled WRITE setKeystrokeHUDEnabled NOTIFY isKeystrokeHUDEnabledChanged)
  Q_PROPERTY(bool isDrawingToolbarOpen READ isDrawingToolbarOpen WRITE setDrawingToolbarOpen NOTIFY isDrawingToolbarOpenChanged)
  Q_PROPERTY(bool isAnyFeatureActive READ isAnyFeatureActive NOTIFY isAnyFeatureActiveChanged)
 public:
  explicit PresentationOverlayController(PresentationOverlayServices services, QObject* parent = nullptr);
  ~PresentationOverlayController() override;

  bool isClickRippleEnabled() const { return isClickRippleEnabled_; }
  void setClickRippleEnabled(bool enabled);
  bool isCursorHaloEnabled() const { return scene_.isCursorHaloEnabled; }
  void setCursorHaloEnabled(bool enabled);
  bool isKeystrokeHUDEnabled() const { return isKeystrokeHUDEnabled_; }
  void setKeystrokeHUDEnabled(bool enabled);
  bool isDrawingToolbarOpen() const { return isDrawingToolbarOpen_; }
  void setDrawingToolbarOpen(bool open);
  void toggleDrawingToolbar() { setDrawingToolbarOpen(!isDrawingToolbarOpen_); }
  AnnotationToolMode selectedTool() const { return selectedTool_; }
  void setSelectedTool(AnnotationToolMode tool);
  AnnotationInkColor selectedColor() const { return selectedColor_; }
  void setSelectedColor(AnnotationInkColor color);

  // A switch is on, the palette is open or drawings remain on screen.
  bool isAnyFeatureActive() const;
  const std::vector<AnnotationStroke>& completedStrokes() const { return scene_.completedStrokes; }
  const AnnotationScene& scene() const { return scene_; }

  void undoLastStroke();
  void clearAllDrawings();

  // One canvas per screen, made anew; the shell calls it when screens change.
  void rebuildCanvasesForCurrentScreens();

  // Window ids of the annotation canvases, which the capture keeps in the
  // picture although they are ours.
  const std::set<uint32_t>& capturableCanvasWindowIDs() const { return capturableCanvasWindowIDs_; }

  // The rectangle being captured, set by the model.
  std::function<QRectF()> activeCaptureFocusRectProvider;
  // The palette's icons, set by the shell from the views' icon table.
  PaletteSymbolSource paletteSymbolSource;

  // Drawn from the state published at the last redraw, on the calling
  // thread: the writer queue never waits for the main thread, which may be
  // busy or waiting for the writer queue itself.
  std::optional<QImage> renderWindowModeAnnotationIfNeeded(const QRectF& windowFrame, int pixelWidth,
                                                           int pixelHeight) override;

  // Removes the monitors, stops the animation and hides every window;
  // switches and drawings stay.
  void shutdown();

  // The three steps of a drawing gesture, at global points.
  void beginPointerDraw(const QPointF& point);
  void continuePointerDraw(const QPointF& point);
  void endPointerDraw(const QPointF& point);

  // What the input monitors feed.
  void recordMouseClick(const QPointF& point, bool isRight);
  void recordKeystrokeHUD(const QString& text);
  void handleKeyDown(const KeyDownEvent& event);
  void handlePointerMoved();

  // One animation frame: drops what has faded and repaints; the 60 Hz timer
  // calls it while anything animates.
  void tickAnimations();
  bool isAnimationRunning() const { return animationTimer_.isActive(); }

  // Paints the live state for a viewport (a rectangle on the root).
  void drawAllElements(AnnotationSink& sink, const QRectF& viewportGlobalRect) const;

  // Puts the canvases, and above them the window that takes the mouse for
  // drawing, just below the top-level window `sibling`: the windows that
  // must stay above them (capture overlays, panels) start there.
  void stackDrawingWindowsBelow(uint32_t sibling);
  // The windows, for the shell's panel stacking and for tests.
  std::vector<QWindow*> canvasWindows() const;
  QWindow* paletteWindow() const;
  bool isCatchingPointer() const;
  // Whether a compositing manager blends our windows' translucent pixels, as
  // the watch last heard; false without one.
  bool isCompositing() const;

 signals:
  void isClickRippleEnabledChanged();
  void isCursorHaloEnabledChanged();
  void isKeystrokeHUDEnabledChanged();
  void isDrawingToolbarOpenChanged();
  void selectedToolChanged();
  void selectedColorChanged();
  void isAnyFeatureActiveChanged();
  void completedStrokesChanged();
  void capturableCanvasWindowIDsChanged();
  // The palette window was made; the shell's panel stacking takes it in.
  void paletteWindowCreated(QWindow* window);
  // The canvases or the pointer catcher were put on top of every window:
  // the shell puts them back below its panels.
  void drawingWindowsRaised();

 private:
  void setStoredSwitch(bool& field, bool value, const char* key, void (PresentationOverlayController::*changed)());
  void syncOverlayState();
  void showCanvases();
  void hideCanvases();
  void syncPalette();
  void syncCanvasMouseInteractivity();
  void redrawAllCanvases();
  void ensureAnimationLoopRunning();
  void installMonitorsIfNeeded();
  void removeMonitors();
  void connectPointerCatcher();
  double now() const { return services_.clock(); }

  PresentationOverlayServices services_;
  bool isClickRippleEnabled_ = false;
  bool isKeystrokeHUDEnabled_ = false;
  bool isDrawingToolbarOpen_ = false;
  AnnotationToolMode selectedTool_ = AnnotationToolMode::highlighter;
  AnnotationInkColor selectedColor_ = AnnotationInkColor::yellow;
  AnnotationScene scene_;
  FreehandThinning activeStrokeThinning_;

  std::vector<std::unique_ptr<PresentationCanvasWindow>> canvases_;
  std::unique_ptr<DrawingPaletteWindow> palette_;
  bool isDrawingGesture_ = false;  // the catcher saw a left press and no release yet
  bool pointerMonitorInstalled_ = false;
  bool keyMonitorInstalled_ = false;
  QTimer animationTimer_;
  std::set<uint32_t> capturableCanvasWindowIDs_;

  // What the writer queue draws from: a copy of the scene at the last
  // redraw, none when nothing would be drawn.
  std::mutex renderSnapshotLock_;
  std::shared_ptr<const AnnotationScene> renderSnapshot_;

  // The window-mode images, reused once the recording has let go of them, so
  // a window recording does not allocate a full frame for every frame. With
  // every kept image still in use, `fresh` is made and returned.
  QImage& reusableAnnotationImage(int pixelWidth, int pixelHeight, QImage& fresh);
  // Guards the images and the strokes kept for them.
  std::mutex annotationImagesLock_;
  std::vector<QImage> annotationImages_;
  CommittedStrokesCache windowStrokesCache_;
};
