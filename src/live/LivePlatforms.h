#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <span>

// Which service a live destination is.
enum class StreamingPlatform { youtube, chzzk, soop, twitch, custom };
constexpr std::array<StreamingPlatform, 5> allCases(StreamingPlatform) {
  using enum StreamingPlatform;
  return {youtube, chzzk, soop, twitch, custom};
}

// A plain ingest host and the host that serves the same ingest over TLS.
struct TlsIngestHost {
  QStringView plain;
  QStringView tls;
};

// What the program knows of one platform.
struct LivePlatform {
  StreamingPlatform platform;
  QStringView rawValue;  // as stored
  QStringView nameKo;
  QStringView nameEn;
  QStringView icon;  // a symbol name
  // The ingest URL without the stream key; "rtmp://" alone for custom.
  QStringView defaultServerURL;
  // Hosts of this platform whose RTMPS ingest is on another host.
  std::span<const TlsIngestHost> tlsIngestHosts;
};

const LivePlatform& livePlatform(StreamingPlatform platform);

QString rawValue(StreamingPlatform platform);
QString displayName(StreamingPlatform platform);
QString iconName(StreamingPlatform platform);
QString defaultServerURL(StreamingPlatform platform);

// An rtmps URL that names a plain ingest host with a TLS twin goes to the
// twin; any other URL stays as it is.
QString withTlsIngestHost(const QString& url);
