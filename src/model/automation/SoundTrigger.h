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

// "30초" / "30 seconds" below a minute, else whole minutes: "1분" / "1 minute"
// for 60 and for 90.
QString durationText(int timeoutSeconds);

// The notices, in the interface language.
QString armedNotice(int timeoutSeconds);
QString clipSavedNotice(int timeoutSeconds);
QString disarmedNotice();
// `reason`: why the screen cannot be recorded.
QString cannotArmNotice(const QString& reason);
QString pickWindowNotice();
inline constexpr double clipSavedNoticeSeconds = 5.0;
// Armed, but the system's sound could not be opened for listening.
QString cannotHearNotice();
inline constexpr double cannotHearNoticeSeconds = 6.5;

}  // namespace SoundTrigger
