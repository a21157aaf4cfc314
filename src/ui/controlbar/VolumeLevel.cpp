/*
 * Converts a volume fraction to a rounded whole percentage and its "%" text.
 */
#include "ui/controlbar/VolumeLevel.h"

#include <cmath>

int volumePercent(double volume) { return static_cast<int>(std::lround(volume * 100)); }

QString volumePercentText(double volume) { return QString::number(volumePercent(volume)) + QLatin1Char('%'); }
