/*
 * Turns a typed server URL and stream key into an RtmpEndpoint: strict parsing, a scheme check, a
 * default port, and the app and tcUrl the connect command needs.
 */
#include "live/RtmpEndpoint.h"

#include "live/LivePlatforms.h"

#include <QUrl>

using namespace Qt::StringLiterals;

std::optional<RtmpEndpoint> RtmpEndpoint::parse(const QString& serverURL, const QString& streamKey) {
  const QString text = withTlsIngestHost(serverURL.trimmed());
  const QString key = streamKey.trimmed();
  if (text.isEmpty() || key.isEmpty()) return std::nullopt;

  // Strict: a port beyond 65,535 or a character a URL cannot hold makes it
  // invalid.
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme != u"rtmp"_s && scheme != u"rtmps"_s) return std::nullopt;
  const QString host = url.host(QUrl::FullyDecoded);
  if (host.isEmpty()) return std::nullopt;

  RtmpEndpoint endpoint;
  endpoint.useTLS = scheme == u"rtmps"_s;
  endpoint.host = host;
  const int urlPort = url.port();
  endpoint.port = static_cast<uint16_t>(urlPort >= 0 ? urlPort : (endpoint.useTLS ? 443 : 1935));

  QString app = url.path(QUrl::FullyDecoded);
  if (app.startsWith(u'/')) app.remove(0, 1);
  if (app.endsWith(u'/')) app.chop(1);
  if (app.isEmpty()) app = u"live"_s;
  const QString query = url.query(QUrl::FullyDecoded);
  if (!query.isEmpty()) app += u'?' + query;
  endpoint.app = app;

  // An IPv6 host gets its brackets back; the port appears in tcUrl only when the URL wrote one.
  const QString hostInUrl = host.contains(u':') ? u'[' + host + u']' : host;
  endpoint.tcUrl = scheme + u"://"_s + hostInUrl + (urlPort >= 0 ? u':' + QString::number(urlPort) : QString()) +
                   u'/' + app;
  endpoint.streamKey = key;
  return endpoint;
}
