#pragma once

#include "core/StringEnum.h"
#include "live/LiveDestination.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>
#include <span>

// Where the circular webcam inset sits.
enum class WebcamCorner { bottomRight, bottomLeft, topRight, topLeft };
constexpr std::array<WebcamCorner, 4> allCases(WebcamCorner) {
  using enum WebcamCorner;
  return {bottomRight, bottomLeft, topRight, topLeft};
}
QString rawValue(WebcamCorner corner);
QString symbol(WebcamCorner corner);
QString title(WebcamCorner corner);

// The state of the live link; a failure carries its reason.
struct LiveSignalQuality {
  enum class State { idle, connecting, good, congested, reconnecting, failed };

  LiveSignalQuality(State state = State::idle, QString message = {}) : state(state), message(std::move(message)) {}

  State state;
  QString message;  // only for failed

  static LiveSignalQuality failed(QString reason) { return {State::failed, std::move(reason)}; }
  QString label() const;
  bool operator==(const LiveSignalQuality& other) const {
    return state == other.state && (state != State::failed || message == other.message);
  }
};

// The whole live setup. Stored as JSON with every field required.
struct LiveStreamConfig {
  LiveDestinations destinations = defaultLiveDestinations();
  bool enableDualStream = false;
  bool recordLocalBackupWhileLive = true;
  int videoBitrateKbps = 4500;
  QString privacyShieldTitle = QStringLiteral("잠시만 기다려 주세요");
  QString privacyShieldSubtitle = QStringLiteral("곧 방송이 다시 이어집니다 • Please Stand By");
  bool muteAudioDuringShield = true;
  WebcamCorner webcamCorner = WebcamCorner::bottomRight;
  double webcamSizeFraction = 0.2;

  QJsonObject toJson() const;
  static std::optional<LiveStreamConfig> fromJson(const QJsonObject& object);
  QByteArray encoded() const;
  static std::optional<LiveStreamConfig> decode(const QByteArray& json);

  // Where a broadcast goes: the first destination, and the others while
  // dual stream is on.
  std::span<const LiveDestination> destinationsInUse() const;

  bool operator==(const LiveStreamConfig&) const = default;
};
