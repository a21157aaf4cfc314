/*
 * Gives WatermarkCorner its raw and localized names and moves WatermarkConfig to and from compact
 * JSON; decode parses an object with JsonDecoding and hands it to fromJson, which needs all six
 * keys.
 */
#include "core/WatermarkConfig.h"

#include "core/JsonDecoding.h"
#include "core/Localization.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

QString rawValue(WatermarkCorner corner) {
  switch (corner) {
    case WatermarkCorner::bottomRight: return u"bottomRight"_s;
    case WatermarkCorner::bottomLeft: return u"bottomLeft"_s;
    case WatermarkCorner::topRight: return u"topRight"_s;
    case WatermarkCorner::topLeft: return u"topLeft"_s;
  }
  // Reached only for a value outside the enumerators; an empty text matches no raw value, so it
  // would not decode back.
  return {};
}

QString localizedTitle(WatermarkCorner corner) {
  switch (corner) {
    case WatermarkCorner::bottomRight: return tr(u"우측 하단"_s, u"Bottom-Right"_s);
    case WatermarkCorner::bottomLeft: return tr(u"좌측 하단"_s, u"Bottom-Left"_s);
    case WatermarkCorner::topRight: return tr(u"우측 상단"_s, u"Top-Right"_s);
    case WatermarkCorner::topLeft: return tr(u"좌측 상단"_s, u"Top-Left"_s);
  }
  return {};
}

QJsonObject WatermarkConfig::toJson() const {
  // The keys match those fromJson reads, and the corner goes in as its raw value, so toJson output
  // decodes back to an equal config.
  return {
      {u"isEnabled"_s, isEnabled},   {u"customText"_s, customText}, {u"logoImagePath"_s, logoImagePath},
      {u"corner"_s, rawValue(corner)}, {u"opacity"_s, opacity},       {u"scalePercent"_s, scalePercent},
  };
}

std::optional<WatermarkConfig> WatermarkConfig::fromJson(const QJsonObject& object) {
  using namespace JsonDecoding;
  const auto enabled = boolean(object, u"isEnabled");
  const auto text = string(object, u"customText");
  const auto logo = string(object, u"logoImagePath");
  const auto cornerText = string(object, u"corner");
  // A corner text that is none of the four raw values counts as missing, failing the whole record.
  const auto cornerValue = cornerText ? fromRawValue<WatermarkCorner>(*cornerText) : std::nullopt;
  const auto opacityValue = number(object, u"opacity");
  const auto scale = number(object, u"scalePercent");
  if (!enabled || !text || !logo || !cornerValue || !opacityValue || !scale) return std::nullopt;
  return WatermarkConfig{*enabled, *text, *logo, *cornerValue, *opacityValue, *scale};
}

QByteArray WatermarkConfig::encoded() const { return QJsonDocument(toJson()).toJson(QJsonDocument::Compact); }

std::optional<WatermarkConfig> WatermarkConfig::decode(const QByteArray& json) {
  const auto object = JsonDecoding::parseObject(json);
  // Bytes that do not parse as a JSON object give none, the same as a bad field.
  return object ? fromJson(*object) : std::nullopt;
}
