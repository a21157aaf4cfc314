/*
 * Refuses every broadcast start with one fixed localized error.
 */
#include "app/wiring/LiveBroadcastUnavailable.h"

#include "core/Localization.h"

using namespace Qt::StringLiterals;

// The configuration and frame size are ignored, so each call returns the same error.
std::optional<AppError> LiveBroadcastUnavailable::startBroadcast(const LiveStreamConfig&, int, int, int) {
  return AppError{u"BrivoraLive"_s, 2,
                  tr(u"이 버전에서는 라이브 송출을 사용할 수 없습니다. 녹화는 그대로 할 수 있습니다."_s,
                     u"Live broadcasting is not available in this version. Recording still works."_s)};
}
