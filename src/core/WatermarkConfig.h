#pragma once

#include "core/StringEnum.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

// The corner of the picture the watermark sits in.
enum class WatermarkCorner { bottomRight, bottomLeft, topRight, topLeft };
constexpr std::array<WatermarkCorner, 4> allCases(WatermarkCorner) {
  using enum WatermarkCorner;
  return {bottomRight, bottomLeft, topRight, topLeft};
}
QString rawValue(WatermarkCorner corner);
QString localizedTitle(WatermarkCorner corner);

// The user's watermark. Opacity and scale are stored as given; how far the
// drawing honours them is the compositor's business.
struct WatermarkConfig {
  bool isEnabled = false;
  QString customText;
  QString logoImagePath;
  WatermarkCorner corner = WatermarkCorner::topRight;
  double opacity = 0.78;
  double scalePercent = 100;

  QJsonObject toJson() const;
  // Every key is required; a missing or mistyped one fails the whole record.
  static std::optional<WatermarkConfig> fromJson(const QJsonObject& object);
  QByteArray encoded() const;
  static std::optional<WatermarkConfig> decode(const QByteArray& json);

  bool operator==(const WatermarkConfig&) const = default;
};
