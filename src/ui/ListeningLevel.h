#pragma once

// The listening level of an isolated application as a whole percentage:
// halves round away from zero (0.125 gives 13).
int listeningPercent(double volume);

// At or below this level the application is shown as muted.
inline constexpr double mutedListeningVolume = 0.01;
