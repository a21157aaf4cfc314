/*
 * Holds the sound trigger's arithmetic and builds its notices in both interface languages through
 * tr. The notices that name a timeout share durationText, so the armed and clip-saved texts phrase
 * the same length the same way.
 */
#include "model/automation/SoundTrigger.h"

#include "core/Localization.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace SoundTrigger {

// Sound gains 0.25 s per tick, but a quiet tick takes away only 0.15 s, so patchy sound still adds
// up. One loud tick followed by one quiet tick leaves a net 0.1 s.
double nextSoundCredit(double credit, double level, double threshold) {
  if (level >= threshold) return credit + tickSeconds;
  return std::max(0.0, credit - 0.15);
}

// The 0.8 factor applies only inside a clip. A level of 0.04 against a threshold of 0.042 still
// counts as sound there, because it is above 0.0336.
bool isSoundInClip(double level, double threshold) { return level >= 0.8 * threshold; }

QString durationText(int timeoutSeconds) {
  if (timeoutSeconds < 60) {
    const QString n = QString::number(timeoutSeconds);
    return tr(n + u"초"_s, timeoutSeconds == 1 ? u"1 second"_s : n + u" seconds"_s);
  }
  // Integer division drops leftover seconds, so 90 gives 1 minute and 150 gives 2.
  const int minutes = timeoutSeconds / 60;
  const QString n = QString::number(minutes);
  return tr(n + u"분"_s, minutes == 1 ? u"1 minute"_s : n + u" minutes"_s);
}

QString armedNotice(int timeoutSeconds) {
  const QString duration = durationText(timeoutSeconds);
  return tr(u"✨ AI 소리 감지 켜짐: 강의 소리가 나면 자동 녹화하고, "_s + duration +
                u"간 조용하면 쉬는 시간으로 판단해 자동 저장합니다!"_s,
            u"✨ AI sound detection on: lecture sound starts a recording, and after "_s + duration +
                u" of silence it is saved as a break!"_s);
}

QString clipSavedNotice(int timeoutSeconds) {
  const QString duration = durationText(timeoutSeconds);
  return tr(u"✨ "_s + duration + u" 이상 소리가 없어 쉬는 시간으로 판단하고 영상을 저장했습니다. 다음 수업 소리를 대기합니다!"_s,
            u"✨ No sound for "_s + duration +
                u": taken as a break, the video was saved. Waiting for the next class!"_s);
}

QString disarmedNotice() {
  return tr(u"AI 소리 감지 자동 녹화가 해제되었습니다."_s, u"AI sound auto-record turned off."_s);
}

QString cannotArmNotice(const QString& reason) {
  // The reason is appended unchanged after the prefix in the chosen language.
  return tr(u"AI 소리 감지 녹화를 켤 수 없습니다: "_s, u"AI sound auto-record cannot be turned on: "_s) + reason;
}

QString cannotHearNotice() {
  return tr(u"⚠️ 컴퓨터 소리를 들을 수 없어 AI 소리 감지가 녹화를 시작하지 못합니다. 사운드 서버를 확인한 뒤 다시 켜 주세요."_s,
            u"⚠️ The system audio cannot be heard, so AI sound detection cannot start a recording. Check the sound "
            u"server, then turn it on again."_s);
}

QString pickWindowNotice() {
  return tr(u"먼저 AI로 감시할 강의 창을 클릭해 선택해 주세요!"_s, u"First click the lecture window for AI to watch!"_s);
}

}  // namespace SoundTrigger
