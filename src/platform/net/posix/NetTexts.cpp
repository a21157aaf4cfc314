/*
 * Turns connection failures into text for the user. Each known case has a Korean and an English
 * wording passed to tr. Any other errno falls back to the C library's own message.
 */
#include "platform/net/posix/NetTexts.h"

#include "core/Localization.h"

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace NetTexts {

QString hostNotFound() { return tr(u"서버를 찾을 수 없음"_s, u"Server not found"_s); }

QString timedOut() { return tr(u"응답 시간 초과"_s, u"Timed out"_s); }

QString fromErrno(int error) {
  switch (error) {
    case ECONNREFUSED: return tr(u"연결이 거부됨"_s, u"Connection refused"_s);
    // A reset and a broken pipe share one wording.
    case ECONNRESET:
    case EPIPE: return tr(u"연결이 끊김"_s, u"Connection reset"_s);
    case ENETUNREACH:
    case EHOSTUNREACH: return tr(u"네트워크에 연결할 수 없음"_s, u"Network unreachable"_s);
    case ETIMEDOUT: return timedOut();
    default: break;
  }
  char buffer[256];
  return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

QString secureConnectionFailed(const QString& detail) {
  return tr(u"보안 연결 실패: "_s, u"Secure connection failed: "_s) + detail;
}

}  // namespace NetTexts
