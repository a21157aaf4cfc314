#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// One publishing destination, parsed from the server URL and stream key the
// user typed. The key travels only inside the publish commands: nothing here
// prints it.
struct RtmpEndpoint {
  bool useTLS = false;
  QString host;        // as the URL gives it
  uint16_t port = 0;   // the URL's, else 443 for rtmps and 1935 for rtmp
  QString app;         // the path without its outer slashes, query appended
  QString tcUrl;       // sent in the connect command
  QString streamKey;   // trimmed

  // None for anything but an rtmp or rtmps URL with a host and a port that
  // fits 16 bits, or for a blank key.
  static std::optional<RtmpEndpoint> parse(const QString& serverURL, const QString& streamKey);

  bool operator==(const RtmpEndpoint&) const = default;
};
