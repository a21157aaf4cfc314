#include "platform/llm/http/LocalModelServerSetup.h"

#include "core/SettingsStore.h"

#include <QHostAddress>

using namespace Qt::StringLiterals;

namespace LocalModelServerSetup {

namespace {

QString chosen(const SettingsStore& settings, const char* variable, const QString& key, const QString& fallback) {
  const QString fromEnvironment = qEnvironmentVariable(variable).trimmed();
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return settings.string(key).value_or(fallback).trimmed();
}

bool isLoopbackHost(const QString& host) {
  if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0) return true;
  QHostAddress address;
  return address.setAddress(host) && address.isLoopback();
}

}  // namespace

LanguageModelEndpoint configured(const SettingsStore& settings) {
  return {chosen(settings, addressVariable, QString::fromUtf16(addressKey), QString::fromUtf16(defaultAddress)),
          chosen(settings, modelVariable, QString::fromUtf16(modelKey), QString::fromUtf16(defaultModel))};
}

QUrl apiRoot(const QString& address) {
  QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s)) return {};
  if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) return {};
  if (!isLoopbackHost(url.host())) return {};
  QString path = url.path();
  while (path.endsWith(u'/')) path.chop(1);
  if (!path.endsWith(u"/v1"_s)) path += u"/v1"_s;
  url.setPath(path);
  return url;
}

}  // namespace LocalModelServerSetup
