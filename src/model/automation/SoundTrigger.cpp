#include "model/automation/SoundTrigger.h"

#include <algorithm>

namespace SoundTrigger {

double nextSoundCredit(double credit, double level, double threshold) {
  if (level >= threshold) return credit + tickSeconds;
  return std::max(0.0, credit - 0.15);
}

bool isSoundInClip(double level, double threshold) { return level >= 0.8 * threshold; }

QString durationText(int timeoutSeconds) {
  if (timeoutSeconds < 60) return QString::number(timeoutSeconds) + QStringLiteral("초");
  return QString::number(timeoutSeconds / 60) + QStringLiteral("분");
}

QString armedNotice(int timeoutSeconds) {
  return QStringLiteral("✨ AI 소리 감지 켜짐: 강의 소리가 나면 자동 녹화하고, ") + durationText(timeoutSeconds) +
         QStringLiteral("간 조용하면 쉬는 시간으로 판단해 자동 저장합니다!");
}

QString clipSavedNotice(int timeoutSeconds) {
  return QStringLiteral("✨ ") + durationText(timeoutSeconds) +
         QStringLiteral(" 이상 소리가 없어 쉬는 시간으로 판단하고 영상을 저장했습니다. 다음 수업 소리를 대기합니다!");
}

}  // namespace SoundTrigger
