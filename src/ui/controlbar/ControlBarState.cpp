/*
 * Maps the session model's bar, recording, banner and drawer state to the flags and strings the
 * control bar frame needs, supplies the frame's fixed localized labels, and forwards expand,
 * collapse and close-drawer actions to the session. Every model-backed getter returns false,
 * "none" or an empty string when no model is attached. Only session signals are followed, since
 * every model-backed getter reads the session alone.
 */
#include "ui/controlbar/ControlBarState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/session/SessionModel.h"

using namespace Qt::StringLiterals;

namespace {

// These names are the strings openDrawer hands to QML; the trailing return covers values outside
// the listed cases.
QString drawerName(ControlDrawerMode drawer) {
  switch (drawer) {
    case ControlDrawerMode::none: return u"none"_s;
    case ControlDrawerMode::audioMixer: return u"audioMixer"_s;
    case ControlDrawerMode::microphone: return u"microphone"_s;
    case ControlDrawerMode::liveStream: return u"liveStream"_s;
    case ControlDrawerMode::presentation: return u"presentation"_s;
  }
  return u"none"_s;
}

}  // namespace

bool ControlBarState::collapsed() const { return model() && model()->session().isRecordingBarCollapsed(); }

bool ControlBarState::showsStateDot() const {
  if (!model()) return false;
  const RecordingState state = model()->session().recordingState();
  // Any other recording state, idle included, hides the dot.
  return state == RecordingState::recording || state == RecordingState::paused || state == RecordingState::stopping;
}

bool ControlBarState::isPaused() const { return model() && model()->session().recordingState() == RecordingState::paused; }

QString ControlBarState::bannerKind() const {
  if (!model()) return u"none"_s;
  // The black-screen warning outranks a toast, so a toast pending at the same time stays hidden
  // until the warning clears.
  if (model()->session().blackScreenWarning()) return u"blackScreen"_s;
  // The message is an optional: an engaged one counts here even when its text is empty.
  if (model()->session().statusToastMessage()) return u"toast"_s;
  return u"none"_s;
}

QString ControlBarState::toastText() const {
  return model() ? model()->session().statusToastMessage().value_or(QString()) : QString();
}

QString ControlBarState::openDrawer() const { return model() ? drawerName(model()->session().activeDrawer()) : u"none"_s; }

QString ControlBarState::menuText() const { return ::tr(u"메뉴"_s, u"Menu"_s); }
QString ControlBarState::expandHelp() const { return ::tr(u"리모컨 메뉴 펼치기"_s, u"Expand the control bar"_s); }
QString ControlBarState::hideText() const { return ::tr(u"접기"_s, u"Hide"_s); }

QString ControlBarState::collapseHelp() const {
  return ::tr(u"리모컨 메뉴 전체를 작은 버튼으로 접기"_s, u"Collapse the whole control bar"_s);
}

QString ControlBarState::blackScreenText() const {
  // X11 asks no permission to record, so none can be missing: these are
  // what blacks out a picture here.
  return ::tr(u"현재 화면이 검게 찍히고 있습니다! 화면이 잠겼거나, 컴포지터가 창 화면을 내주지 않거나, 복사 방지(DRM) 영상일 수 있습니다."_s,
              u"Black screen detected! The screen may be locked, the compositor may be withholding the window's picture, or the video is copy-protected (DRM)."_s);
}
QString ControlBarState::collapseDrawerHelp() const { return ::tr(u"2단 메뉴 접기"_s, u"Collapse 2nd-tier bar"_s); }

void ControlBarState::expand() {
  if (model()) model()->session().setRecordingBarCollapsed(false);
}

void ControlBarState::collapse() {
  if (model()) model()->session().setRecordingBarCollapsed(true);
}

void ControlBarState::closeDrawer() {
  if (model()) model()->session().setActiveDrawer(ControlDrawerMode::none);
}

void ControlBarState::followModel(AppViewModel& model) {
  // These five signals cover every session value the getters above read.
  follow(model.session(), {&SessionModel::isRecordingBarCollapsedChanged, &SessionModel::recordingStateChanged,
                 &SessionModel::blackScreenWarningChanged, &SessionModel::statusToastMessageChanged,
                 &SessionModel::activeDrawerChanged});
}
