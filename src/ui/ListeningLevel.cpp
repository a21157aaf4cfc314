/*
 * Turns a 0-to-1 listening volume into a rounded whole percentage.
 */
#include "ui/ListeningLevel.h"

#include <cmath>

int listeningPercent(double volume) { return static_cast<int>(std::lround(volume * 100)); }
