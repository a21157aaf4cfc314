#include "overlay/PresentationOverlayController.h"

#include "core/SettingsStore.h"

namespace {
constexpr auto clickRippleKey = "Brivora.clickRipple";
constexpr auto cursorHaloKey = "Brivora.cursorHalo";
constexpr auto keystrokeHUDKey = "Brivora.keystrokeHUD";
}  // namespace

PresentationOverlayController::PresentationOverlayController(QObject* parent) : QObject(parent) {
  // Read back through the setters, so each switch is written straight back.
  auto& settings = SettingsStore::shared();
  setClickRippleEnabled(settings.boolValue(clickRippleKey));
  setCursorHaloEnabled(settings.boolValue(cursorHaloKey));
  setKeystrokeHUDEnabled(settings.boolValue(keystrokeHUDKey));
}

void PresentationOverlayController::setStoredSwitch(bool& field, bool value, const char* key,
                                                    void (PresentationOverlayController::*changed)()) {
  field = value;
  SettingsStore::shared().setBool(key, value);
  emit(this->*changed)();
}

void PresentationOverlayController::setClickRippleEnabled(bool enabled) {
  setStoredSwitch(isClickRippleEnabled_, enabled, clickRippleKey,
                  &PresentationOverlayController::isClickRippleEnabledChanged);
}

void PresentationOverlayController::setCursorHaloEnabled(bool enabled) {
  setStoredSwitch(isCursorHaloEnabled_, enabled, cursorHaloKey,
                  &PresentationOverlayController::isCursorHaloEnabledChanged);
}

void PresentationOverlayController::setKeystrokeHUDEnabled(bool enabled) {
  setStoredSwitch(isKeystrokeHUDEnabled_, enabled, keystrokeHUDKey,
                  &PresentationOverlayController::isKeystrokeHUDEnabledChanged);
}

void PresentationOverlayController::setDrawingToolbarOpen(bool open) {
  isDrawingToolbarOpen_ = open;
  emit isDrawingToolbarOpenChanged();
}

std::optional<QImage> PresentationOverlayController::renderWindowModeAnnotationIfNeeded(const QRectF&, int, int) {
  // No canvas draws anything yet, so there is never an image to add.
  return std::nullopt;
}

// No canvas, palette, monitor or timer exists yet, so nothing is left to release.
void PresentationOverlayController::shutdown() {}
