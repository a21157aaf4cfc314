#pragma once

#include "live/LiveSettings.h"

#include <QString>

// A link that failed no longer carries the broadcast, whatever the model's
// streaming flag still says: views do not call it live.
bool isLinkAlive(const LiveSignalQuality& quality);

// The quality's label; a failure without a reason still says that it failed.
QString liveQualityText(const LiveSignalQuality& quality);
