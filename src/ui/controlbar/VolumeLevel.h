#pragma once

#include <QString>

// A volume level (1.0 = 100 %) as a whole percentage: halves round away from
// zero (0.125 gives 13, 1.5 gives 150).
int volumePercent(double volume);
// The same followed by "%", as every volume is shown ("150%").
QString volumePercentText(double volume);

// At or below this level a volume is shown as muted.
inline constexpr double mutedVolume = 0.01;
