#pragma once

#include <QString>

// A playing time as the library shows it: "mm:ss" below an hour, else
// "h:mm:ss", to the nearest second (halves away from zero), never below
// "00:00".
QString formatDuration(double seconds);
