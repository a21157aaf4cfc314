/*
 * Turns the live setup into compact JSON and back, and reading requires every field. The file also
 * gives the display texts of webcam corners and link states. Destination fields are written flat
 * into the same object as the other settings. Corners borrow the watermark's raw values and titles
 * through a cast that depends on both enums keeping one order.
 */
#include "live/LiveSettings.h"

#include "core/JsonDecoding.h"
#include "core/Localization.h"
#include "core/WatermarkConfig.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

// The webcam inset's corners are the watermark's, in the same order, with the
// same raw values and titles.
static WatermarkCorner sameCorner(WebcamCorner corner) { return static_cast<WatermarkCorner>(corner); }

QString rawValue(WebcamCorner corner) { return rawValue(sameCorner(corner)); }

QString symbol(WebcamCorner corner) {
  switch (corner) {
    case WebcamCorner::bottomRight: return u"↘"_s;
    case WebcamCorner::bottomLeft: return u"↙"_s;
    case WebcamCorner::topRight: return u"↗"_s;
    case WebcamCorner::topLeft: return u"↖"_s;
  }
  // Reached only for a value outside the four cases; it gives an empty symbol.
  return {};
}

QString title(WebcamCorner corner) { return localizedTitle(sameCorner(corner)); }

QString LiveSignalQuality::label() const {
  switch (state) {
    case State::idle: return tr(u"대기"_s, u"Idle"_s);
    case State::connecting: return tr(u"연결 중…"_s, u"Connecting…"_s);
    case State::good: return tr(u"양호"_s, u"Good"_s);
    case State::congested: return tr(u"지연"_s, u"Slow"_s);
    case State::reconnecting: return tr(u"재연결 중…"_s, u"Reconnecting…"_s);
    // A failure shows its own reason as given, not a translated label.
    case State::failed: return message;
  }
  return {};
}

std::span<const LiveDestination> LiveStreamConfig::destinationsInUse() const {
  // With dual stream off, the span holds the first destination alone; with it on, it holds both
  // slots in slot order.
  return std::span(destinations).first(enableDualStream ? destinations.size() : 1);
}

QJsonObject LiveStreamConfig::toJson() const {
  QJsonObject object{
      {u"enableDualStream"_s, enableDualStream},
      {u"recordLocalBackupWhileLive"_s, recordLocalBackupWhileLive},
      {u"videoBitrateKbps"_s, videoBitrateKbps},
      {u"privacyShieldTitle"_s, privacyShieldTitle},
      {u"privacyShieldSubtitle"_s, privacyShieldSubtitle},
      {u"muteAudioDuringShield"_s, muteAudioDuringShield},
      {u"webcamCorner"_s, rawValue(webcamCorner)},
      {u"webcamSizeFraction"_s, webcamSizeFraction},
  };
  // Adds the destination fields beside the keys above, so the two sets of names must not collide.
  writeLiveDestinations(destinations, object);
  return object;
}

std::optional<LiveStreamConfig> LiveStreamConfig::fromJson(const QJsonObject& object) {
  using namespace JsonDecoding;
  const auto destinations = readLiveDestinations(object);
  const auto enableDualStream = boolean(object, u"enableDualStream");
  const auto recordLocalBackup = boolean(object, u"recordLocalBackupWhileLive");
  const auto bitrate = integer(object, u"videoBitrateKbps");
  const auto shieldTitle = string(object, u"privacyShieldTitle");
  const auto shieldSubtitle = string(object, u"privacyShieldSubtitle");
  const auto muteDuringShield = boolean(object, u"muteAudioDuringShield");
  const auto cornerText = string(object, u"webcamCorner");
  const auto corner = cornerText ? fromRawValue<WebcamCorner>(*cornerText) : std::nullopt;
  const auto sizeFraction = number(object, u"webcamSizeFraction");
  // The bit rate is read as a wider integer and checked against the int range before the narrowing
  // cast below. A value outside int, like any missing field or an unknown corner, rejects the
  // whole setup instead of falling back to a default.
  if (!destinations || !enableDualStream || !recordLocalBackup || !bitrate || *bitrate < INT_MIN ||
      *bitrate > INT_MAX || !shieldTitle || !shieldSubtitle || !muteDuringShield || !corner || !sizeFraction) {
    return std::nullopt;
  }
  return LiveStreamConfig{.destinations = *destinations,
                          .enableDualStream = *enableDualStream,
                          .recordLocalBackupWhileLive = *recordLocalBackup,
                          .videoBitrateKbps = static_cast<int>(*bitrate),
                          .privacyShieldTitle = *shieldTitle,
                          .privacyShieldSubtitle = *shieldSubtitle,
                          .muteAudioDuringShield = *muteDuringShield,
                          .webcamCorner = *corner,
                          .webcamSizeFraction = *sizeFraction};
}

QByteArray LiveStreamConfig::encoded() const { return QJsonDocument(toJson()).toJson(QJsonDocument::Compact); }

std::optional<LiveStreamConfig> LiveStreamConfig::decode(const QByteArray& json) {
  const auto object = JsonDecoding::parseObject(json);
  // Text that is not a JSON object yields none, the same as a missing field.
  return object ? fromJson(*object) : std::nullopt;
}
