/*
 * Builds the errors and notices a live broadcast shows the user, in both languages. The two errors
 * share one domain and are told apart by their codes, 1 and 2.
 */
#include "live/LiveTexts.h"

#include "core/Localization.h"

using namespace Qt::StringLiterals;

namespace {

const QString domain = u"BrivoraLive"_s;

}  // namespace

namespace LiveTexts {

AppError unusableEndpoint() {
  return {domain, 1,
          tr(u"스트림 서버 주소와 스트림 키를 먼저 입력해 주세요!"_s,
             u"Please enter a valid RTMP URL and Stream Key first!"_s)};
}

AppError videoEncoderUnavailable() {
  return {domain, 2, tr(u"H.264 인코더를 시작할 수 없습니다."_s, u"H.264 encoder could not be started."_s)};
}

QString audioEncoderUnavailable() {
  return tr(u"⚠️ 오디오(AAC) 인코더를 시작할 수 없어 소리 없이 송출합니다."_s,
            u"⚠️ The AAC audio encoder could not be started: broadcasting without sound."_s);
}

QString secondDestinationFailed(StreamingPlatform platform, const QString& reason) {
  const QString name = displayName(platform);
  // Both language versions put the platform's display name and the reason in the same places.
  return tr(u"📡 두 번째 송출 대상("_s + name + u") 연결 실패: "_s + reason + u" (첫 번째 방송은 계속됩니다)"_s,
            u"📡 Second destination ("_s + name + u") failed: "_s + reason + u" (the first one goes on)"_s);
}

}  // namespace LiveTexts
