#pragma once

#include "core/AppError.h"
#include "live/LivePlatforms.h"

#include <QString>

// What a live broadcast tells the user when it cannot start, or goes on
// without one of its parts.
namespace LiveTexts {

// Domain "BrivoraLive", code 1: the first server address or stream key is
// not usable.
AppError unusableEndpoint();
// Code 2: the H.264 encoder could not be made.
AppError videoEncoderUnavailable();

// The broadcast goes on without sound.
QString audioEncoderUnavailable();
// The second destination gave up; the first one goes on.
QString secondDestinationFailed(StreamingPlatform platform, const QString& reason);

}  // namespace LiveTexts
