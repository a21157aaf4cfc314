/*
 * Adapts the presentation overlay's switches and the watermark preference for the drawer. Each
 * reader asks the model or its overlay directly and reports off without a model; each button calls
 * the model and does nothing without one. The overlay's four switch signals and the watermark
 * configuration signal all come back as changed. That way texts such as paletteText follow a
 * switch whether it was flipped here or elsewhere.
 */
#include "ui/controlbar/PresentationDrawerState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/live/LiveModel.h"
#include "model/preferences/PreferencesModel.h"
#include "overlay/presentation/PresentationOverlayController.h"

using namespace Qt::StringLiterals;

namespace {

// The settings window's tab that holds the watermark settings.
constexpr int watermarkSettingsTab = 3;

}  // namespace

bool PresentationDrawerState::paletteOpen() const {
  return model() && model()->presentationOverlay().isDrawingToolbarOpen();
}

QString PresentationDrawerState::paletteText() const {
  return paletteOpen() ? ::tr(u"판서 팔레트 닫기"_s, u"Hide Drawing Bar"_s)
                       : ::tr(u"형광펜·레이저 판서 열기"_s, u"Open Drawing Bar"_s);
}

bool PresentationDrawerState::clickRippleOn() const {
  return model() && model()->presentationOverlay().isClickRippleEnabled();
}

QString PresentationDrawerState::clickRippleTitle() const { return ::tr(u"클릭 파동"_s, u"Click Ripple"_s); }

bool PresentationDrawerState::cursorHaloOn() const {
  return model() && model()->presentationOverlay().isCursorHaloEnabled();
}

QString PresentationDrawerState::cursorHaloTitle() const { return ::tr(u"포인터 형광원"_s, u"Cursor Halo"_s); }

bool PresentationDrawerState::keystrokeOn() const {
  return model() && model()->presentationOverlay().isKeystrokeHUDEnabled();
}

QString PresentationDrawerState::keystrokeTitle() const { return ::tr(u"단축키 표시"_s, u"Keystroke HUD"_s); }

// Reads only the enabled flag of the watermark configuration; nothing else of it shows here.
bool PresentationDrawerState::watermarkOn() const { return model() && model()->preferences().watermarkConfig().isEnabled; }

QString PresentationDrawerState::watermarkText() const {
  return watermarkOn() ? ::tr(u"워터마크 ON"_s, u"Logo ON"_s) : ::tr(u"워터마크 설정…"_s, u"Watermark…"_s);
}

QString PresentationDrawerState::trimText() const { return ::tr(u"컷편집 · AI자막"_s, u"Trim & AI .srt"_s); }

// Goes through the live model, not the overlay; the drawer sees the result only once the overlay
// announces isDrawingToolbarOpenChanged.
void PresentationDrawerState::togglePalette() {
  if (model()) model()->live().toggleLiveDrawingPalette();
}

// Reads the overlay's current switch and asks the live model for its opposite: with the ripple on,
// this calls setClickRipple(false).
void PresentationDrawerState::toggleClickRipple() {
  if (model()) model()->live().setClickRipple(!clickRippleOn());
}

void PresentationDrawerState::toggleCursorHalo() {
  if (model()) model()->live().setCursorHalo(!cursorHaloOn());
}

void PresentationDrawerState::toggleKeystrokeHUD() {
  if (model()) model()->live().setKeystrokeHUD(!keystrokeOn());
}

void PresentationDrawerState::openWatermarkSettings() {
  if (model()) model()->openSettingsWindow(watermarkSettingsTab);
}

// The trim studio is the library window.
void PresentationDrawerState::openTrimStudio() {
  if (model()) model()->openLibraryWindow();
}

void PresentationDrawerState::followModel(AppViewModel& model) {
  // The overlay's switches change from its palette too, without the model.
  follow(model.presentationOverlay(),
         {&PresentationOverlayController::isDrawingToolbarOpenChanged,
          &PresentationOverlayController::isClickRippleEnabledChanged,
          &PresentationOverlayController::isCursorHaloEnabledChanged,
          &PresentationOverlayController::isKeystrokeHUDEnabledChanged});
  // The watermark text changes with the preference, so its signal is followed apart from the
  // overlay's.
  follow(model.preferences(), {&PreferencesModel::watermarkConfigChanged});
}
