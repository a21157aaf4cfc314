#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <stop_token>

// One blocking HTTP exchange with a server on this computer, run on the
// calling thread's own event loop (never call it on the main thread).
// Straight to the address, without a proxy, and no redirect is followed, so
// nothing sent reaches another machine.
namespace LoopbackHttp {

struct Result {
  enum class Kind {
    answered,     // an HTTP answer, whatever its status
    unreachable,  // refused, reset or closed before an answer
    timedOut,     // no whole answer within the time limit
    stopped,      // the stop token asked to give up
  };

  Kind kind = Kind::unreachable;
  int status = 0;
  QByteArray body;
  QString error;  // for the failures
};

Result get(const QUrl& url, std::chrono::milliseconds limit);
Result postJson(const QUrl& url, const QByteArray& json, std::chrono::milliseconds limit, std::stop_token stop);

}  // namespace LoopbackHttp
