#pragma once

#include <QString>

// What the isolation tests play: the application to be isolated and another
// beside it, each a steady tone that ToneContinuity tells apart, the first
// louder so that each is found at its own level; the user listens to the
// isolated one at 15 %. The isolated one plays to the private output.
namespace IsolationScene {

inline constexpr double isolatedFrequency = 440;
inline constexpr double otherFrequency = 1000;
inline constexpr double isolatedAmplitude = 0.3;
inline constexpr double otherAmplitude = 0.15;
inline constexpr float listenVolume = 0.15f;
inline const QString isolatedSink = QStringLiteral("brivora_isolated");
// The edges of a file, where the encoder fades in and out.
inline constexpr double edgeSeconds = 0.3;

}  // namespace IsolationScene
