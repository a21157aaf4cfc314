#include "platform/llm/http/LoopbackHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace LoopbackHttp {

namespace {

Result exchange(const QUrl& url, const QByteArray* json, std::chrono::milliseconds limit, std::stop_token stop) {
  // Qt sends requests for loopback addresses straight, never through a
  // proxy; a redirect could lead anywhere, so none is followed.
  QNetworkAccessManager manager;
  manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  QNetworkRequest request(url);
  if (json) request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
  const std::unique_ptr<QNetworkReply> reply(json ? manager.post(request, *json) : manager.get(request));

  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  bool timedOut = false;
  QTimer timer;
  timer.setSingleShot(true);
  // A time limit never ends early (a coarse timer may fire 5 % before it).
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    reply->abort();
  });
  std::atomic<bool> stopped = false;
  {
    // The stop may come from any thread: the abort is posted to this one.
    const std::stop_callback onStop(stop, [&] {
      stopped = true;
      QMetaObject::invokeMethod(reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
    });
    timer.start(limit);
    loop.exec();
  }

  if (stopped) return {Result::Kind::stopped, 0, {}, u"stopped"_s};
  if (timedOut) {
    return {Result::Kind::timedOut, 0, {}, u"no answer within %1 ms"_s.arg(limit.count())};
  }
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (status.isValid()) return {Result::Kind::answered, status.toInt(), reply->readAll(), {}};
  return {Result::Kind::unreachable, 0, {}, reply->errorString()};
}

}  // namespace

Result get(const QUrl& url, std::chrono::milliseconds limit) { return exchange(url, nullptr, limit, {}); }

Result postJson(const QUrl& url, const QByteArray& json, std::chrono::milliseconds limit, std::stop_token stop) {
  return exchange(url, &json, limit, std::move(stop));
}

}  // namespace LoopbackHttp
