#pragma once

#include <QString>

// The arithmetic and the notices of the sound-triggered auto-record. The
// watcher looks at the system-audio level four times a second: sound earns
// credit towards starting a clip, and inside a clip quiet ticks count up to
// the silence timeout.
namespace SoundTrigger {

inline constexpr double tickSeconds = 0.25;

// While listening: a level at or above the threshold adds a tick, anything
// quieter takes 0.15 s away, never below zero.
double nextSoundCredit(double credit, double level, double threshold);

// Inside a clip the test is softer (80 % of the threshold), so a level just
// under the threshold neither starts a clip nor counts as silence in one.
bool isSoundInClip(double level, double threshold);

// "30초" below a minute, else whole minutes: "1분" for 60 and for 90.
QString durationText(int timeoutSeconds);

QString armedNotice(int timeoutSeconds);
QString clipSavedNotice(int timeoutSeconds);
inline const QString disarmedNotice = QStringLiteral("AI 소리 감지 자동 녹화가 해제되었습니다.");
inline const QString noPermissionNotice =
    QStringLiteral("AI 소리 감지 녹화를 사용하려면 먼저 화면 및 오디오 권한을 켜주세요.");
inline const QString pickWindowNotice = QStringLiteral("먼저 AI로 감시할 강의 창을 클릭해 선택해 주세요!");
inline constexpr double clipSavedNoticeSeconds = 5.0;

}  // namespace SoundTrigger
