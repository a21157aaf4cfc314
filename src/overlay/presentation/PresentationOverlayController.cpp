/*
 * Holds the overlay switches and stores each one in the settings. After every change it runs
 * syncOverlayState, which builds the canvases on first need, shows or hides them together with the
 * input monitors and the palette, and redraws. The switch setters share setStoredSwitch.
 * renderWindowModeAnnotationIfNeeded runs off the main thread: it reads only the scene snapshot
 * published under renderSnapshotLock_, and it draws into a small pool of reused images under
 * annotationImagesLock_.
 */
#include "overlay/presentation/PresentationOverlayController.h"

#include "core/SettingsStore.h"
#include "overlay/annotation/AnnotationPainter.h"
#include "overlay/annotation/AnnotationSink.h"
#include "overlay/presentation/DrawingPaletteWindow.h"
#include "overlay/presentation/PresentationCanvasWindow.h"
#include "platform/display/CompositingWatch.h"
#include "platform/display/PanelWindowHints.h"
#include "platform/display/PointerCatchWindow.h"
#include "platform/input/GlobalKeyMonitor.h"
#include "platform/input/GlobalPointerMonitor.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

constexpr auto clickRippleKey = "Brivora.clickRipple";
constexpr auto cursorHaloKey = "Brivora.cursorHalo";
constexpr auto keystrokeHUDKey = "Brivora.keystrokeHUD";
// Window frames of this many points or fewer in either dimension get no annotation image.
constexpr double smallestAnnotatedWindow = 16;

// This is false under a plain QCoreApplication, where no window can be made, so the canvases and
// the palette are skipped there.
bool hasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

PresentationOverlayController::PresentationOverlayController(PresentationOverlayServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
  scene_.currentCursorGlobalPoint = services_.pointerLocation();
  // 1000 / 60 truncates to 16 ms, about 62 frames a second.
  animationTimer_.setInterval(1000 / 60);
  connect(&animationTimer_, &QTimer::timeout, this, &PresentationOverlayController::tickAnimations);
  connectPointerCatcher();
  // Read back through the setters, so each switch is written straight back
  // and the overlay shows at once when one was on.
  const SettingsStore& settings = *services_.settings;
  setClickRippleEnabled(settings.boolValue(clickRippleKey));
  setCursorHaloEnabled(settings.boolValue(cursorHaloKey));
  setKeystrokeHUDEnabled(settings.boolValue(keystrokeHUDKey));
}

PresentationOverlayController::~PresentationOverlayController() { removeMonitors(); }

void PresentationOverlayController::setStoredSwitch(bool& field, bool value, const char* key,
                                                    void (PresentationOverlayController::*changed)()) {
  // The field is set before the signal so listeners read the new value, and the sync runs last so
  // it sees that value too. Nothing guards against an unchanged value, so every call writes the
  // setting again.
  field = value;
  services_.settings->setBool(key, value);
  emit(this->*changed)();
  syncOverlayState();
}

void PresentationOverlayController::setClickRippleEnabled(bool enabled) {
  setStoredSwitch(isClickRippleEnabled_, enabled, clickRippleKey,
                  &PresentationOverlayController::isClickRippleEnabledChanged);
}

void PresentationOverlayController::setCursorHaloEnabled(bool enabled) {
  setStoredSwitch(scene_.isCursorHaloEnabled, enabled, cursorHaloKey,
                  &PresentationOverlayController::isCursorHaloEnabledChanged);
}

void PresentationOverlayController::setKeystrokeHUDEnabled(bool enabled) {
  setStoredSwitch(isKeystrokeHUDEnabled_, enabled, keystrokeHUDKey,
                  &PresentationOverlayController::isKeystrokeHUDEnabledChanged);
}

void PresentationOverlayController::setDrawingToolbarOpen(bool open) {
  // There is no unchanged-value guard here either: each call emits and runs a full sync.
  isDrawingToolbarOpen_ = open;
  emit isDrawingToolbarOpenChanged();
  syncOverlayState();
}

void PresentationOverlayController::setSelectedTool(AnnotationToolMode tool) {
  selectedTool_ = tool;
  emit selectedToolChanged();
  // Only whether the catch window shows depends on the tool, and isAnyFeatureActive does not, so
  // this narrower sync is enough.
  syncCanvasMouseInteractivity();
}

void PresentationOverlayController::setSelectedColor(AnnotationInkColor color) {
  selectedColor_ = color;
  // The colour is read when the next gesture begins, so the scene is not redrawn here.
  emit selectedColorChanged();
}

bool PresentationOverlayController::isAnyFeatureActive() const {
  // Completed strokes keep the overlay active, so drawings stay on screen after every switch is
  // off and the palette is closed.
  return isClickRippleEnabled_ || scene_.isCursorHaloEnabled || isKeystrokeHUDEnabled_ || isDrawingToolbarOpen_ ||
         !scene_.completedStrokes.empty();
}

void PresentationOverlayController::undoLastStroke() {
  if (scene_.completedStrokes.empty()) return;
  scene_.completedStrokes.pop_back();
  emit completedStrokesChanged();
  redrawAllCanvases();
}

void PresentationOverlayController::clearAllDrawings() {
  scene_.clearDrawings();
  emit completedStrokesChanged();
  redrawAllCanvases();
}

void PresentationOverlayController::syncOverlayState() {
  const bool active = isAnyFeatureActive();
  // Canvases are built only once a feature is active and a GUI with at least one screen exists.
  // After the rebuild, canvases_ is no longer empty, so the nested sync takes the branches below.
  if (active && canvases_.empty() && hasGuiApplication() && !QGuiApplication::screens().isEmpty()) {
    rebuildCanvasesForCurrentScreens();  // ends by syncing again
    return;
  }
  if (active) {
    showCanvases();
    installMonitorsIfNeeded();
    // The halo follows the pointer, so it starts the timer; tickAnimations stops the timer once
    // the scene reports it is not animating.
    if (scene_.isCursorHaloEnabled) ensureAnimationLoopRunning();
  } else {
    removeMonitors();
    hideCanvases();
  }
  syncPalette();
  syncCanvasMouseInteractivity();
  redrawAllCanvases();
  emit isAnyFeatureActiveChanged();
}

void PresentationOverlayController::syncPalette() {
  if (!isDrawingToolbarOpen_) {
    if (palette_) palette_->hide();
    return;
  }
  // The palette is a window, so without a GUI application it is never created.
  if (!hasGuiApplication()) return;
  if (!palette_) {
    palette_ = std::make_unique<DrawingPaletteWindow>(*this);
    emit paletteWindowCreated(palette_.get());
  }
  palette_->show();
  // Above the canvases, which may have been shown after it.
  PanelWindowHints::raiseNow(*palette_);
}

void PresentationOverlayController::shutdown() {
  removeMonitors();
  animationTimer_.stop();
  hideCanvases();
  if (palette_) palette_->hide();
  services_.pointerCatcher->hide();
}

std::optional<QImage> PresentationOverlayController::renderWindowModeAnnotationIfNeeded(const QRectF& windowFrame,
                                                                                         int pixelWidth,
                                                                                         int pixelHeight) {
  std::shared_ptr<const AnnotationScene> snapshot;
  {
    std::lock_guard lock(renderSnapshotLock_);
    snapshot = renderSnapshot_;
  }
  // Nothing is drawn without a published snapshot (none when the scene had nothing renderable),
  // for frames of 16 points or fewer, or for non-positive pixel sizes.
  if (!snapshot || windowFrame.width() <= smallestAnnotatedWindow ||
      windowFrame.height() <= smallestAnnotatedWindow || pixelWidth <= 0 || pixelHeight <= 0) {
    return std::nullopt;
  }
  // The lock is held through drawing, so two calls never paint into the same pooled image or use
  // windowStrokesCache_ at once.
  std::lock_guard lock(annotationImagesLock_);
  QImage fresh;
  QImage& image = reusableAnnotationImage(pixelWidth, pixelHeight, fresh);
  // A null image means the allocation failed.
  if (image.isNull()) return std::nullopt;
  // Drawn in place while no frame shares it; the copy handed out shares it
  // until that frame is composed.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // Maps frame points to pixels. An 800×600 frame recorded at 1600×1200 scales by 2 on both axes,
  // and the frame itself serves as the viewport for the global points.
  painter.scale(pixelWidth / windowFrame.width(), pixelHeight / windowFrame.height());
  PainterSink sink(painter, &windowStrokesCache_);
  AnnotationPainter::drawAllElements(*snapshot, windowFrame, now(), sink);
  painter.end();
  // The returned copy shares data with the pooled image, which therefore stays non-detached until
  // the receiver lets go of it.
  return image;
}

QImage& PresentationOverlayController::reusableAnnotationImage(int pixelWidth, int pixelHeight, QImage& fresh) {
  // A few are enough: the writer holds one image per frame while it composes.
  constexpr size_t kept = 3;
  // Images of any other size are dropped first, so a window resize empties the pool.
  std::erase_if(annotationImages_,
                [&](const QImage& image) { return image.width() != pixelWidth || image.height() != pixelHeight; });
  for (QImage& image : annotationImages_) {
    // Ours alone again: the frame that used it is composed.
    if (image.isDetached()) return image;
  }
  fresh = QImage(pixelWidth, pixelHeight, QImage::Format_ARGB32_Premultiplied);
  // When three images are all still shared, or the allocation failed, `fresh` is returned outside
  // the pool and freed with the caller's last copy.
  if (annotationImages_.size() >= kept || fresh.isNull()) return fresh;
  annotationImages_.push_back(std::move(fresh));
  return annotationImages_.back();
}
