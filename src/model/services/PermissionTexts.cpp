/*
 * Builds the user-facing lines of the permission steps: each function hands tr a Korean and an
 * English version of one message, and the two switch functions turn a probe result into a reason.
 * No state is kept, so every call builds the text anew. The unavailable functions return an empty
 * string for the state that needs no reason, which is how callers tell success from failure.
 */
#include "model/services/PermissionTexts.h"

#include "core/Localization.h"

using namespace Qt::StringLiterals;

namespace PermissionTexts {

QString screenUnavailable(const DisplayServerAccess& access) {
  using State = DisplayServerAccess::State;
  // reachable returns an empty string, which callers read as "the X display answers"; each failure
  // state returns its own reason.
  switch (access.state) {
    case State::reachable:
      return {};
    case State::waylandOnly:
      return tr(u"이 프로그램은 X11 세션에서만 화면을 녹화할 수 있습니다. 로그인 화면에서 X11(Xorg) 세션을 고른 뒤 다시 실행해 주세요."_s,
                u"This program records the screen only in an X11 session. Choose an X11 (Xorg) session at the login screen, then start it again."_s);
    case State::noDisplay:
      return tr(u"X 디스플레이가 없습니다. X11 데스크톱 세션 안에서 실행해 주세요."_s,
                u"There is no X display. Start this program inside an X11 desktop session."_s);
    case State::unreachable:
      // arg fills %1 with the display name the probe reported, so the user sees which display did
      // not answer.
      return tr(u"X 디스플레이 %1이(가) 응답하지 않습니다. X 서버가 실행 중인지 확인해 주세요."_s,
                u"The X display %1 does not answer. Check that the X server is running."_s)
          .arg(access.displayName);
  }
  // Reached only when the state matches none of the cases above; no reason is given then.
  return {};
}

QString testCaptureFailed() {
  return tr(u"X 디스플레이는 응답하지만 화면 테스트 캡처에 실패했습니다."_s,
            u"The X display answers, but a test capture of the screen failed."_s);
}

QString noScreenSettings() {
  return tr(u"이 데스크톱에는 화면 녹화 권한 설정이 없습니다. X11 세션에서는 따로 허용하지 않아도 화면을 녹화할 수 있습니다."_s,
            u"This desktop has no screen-recording permission settings: in an X11 session the screen can be recorded without one."_s);
}

QString voiceUnavailable(VoiceInput input) {
  // Follows the same pattern as screenUnavailable: available gives an empty string, and each of
  // the two failures gives its reason.
  switch (input) {
    case VoiceInput::available:
      return {};
    case VoiceInput::noServer:
      return tr(u"소리 서버(PulseAudio 또는 PipeWire)가 응답하지 않아 마이크를 쓸 수 없습니다."_s,
                u"The sound server (PulseAudio or PipeWire) does not answer, so the microphone cannot be used."_s);
    case VoiceInput::noMicrophone:
      return tr(u"녹음할 마이크가 없습니다. 마이크를 연결하거나 소리 설정에서 입력 장치를 켜 주세요."_s,
                u"There is no microphone to record. Connect one, or turn on an input device in the sound settings."_s);
  }
  // Reached only for a value matching none of the cases; it yields no reason.
  return {};
}

QString noSoundSettings() {
  return tr(u"소리 설정 프로그램(GNOME 설정, KDE 시스템 설정, pavucontrol)을 찾지 못했습니다. pavucontrol을 설치하거나 데스크톱의 소리 설정을 직접 열어 주세요."_s,
            u"No sound settings program was found (GNOME Settings, KDE System Settings or pavucontrol). Install pavucontrol, or open your desktop's sound settings yourself."_s);
}

QString nothingToReset() {
  return tr(u"X11에는 지울 권한 기록이 없어 초기화할 것이 없습니다. 화면 접근을 다시 확인합니다."_s,
            u"X11 keeps no permission records, so there was nothing to reset. Checking screen access again."_s);
}

QString relaunchImpossible() {
  return tr(u"앱을 다시 시작할 수 없어 지금 실행 중인 앱을 그대로 둡니다. 앱을 직접 종료한 뒤 다시 실행해 주세요."_s,
            u"The app could not be relaunched, so it keeps running. Quit it yourself and start it again."_s);
}

}  // namespace PermissionTexts
