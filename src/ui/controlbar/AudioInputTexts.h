#pragma once

#include <QString>

// What the bar and the status badge say of each sound input, on or off.
QString systemAudioStateText(bool on);
QString micStateText(bool on);
