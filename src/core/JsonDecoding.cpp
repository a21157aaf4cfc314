/*
 * Reads typed fields from JSON objects and parses stored text, giving none on any mismatch so that
 * a record decoder can chain the reads and fail once. uuid builds on string. parseObject and
 * parseArray share one parse step, which rejects any syntax error before the shape is checked.
 */
#include "core/JsonDecoding.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>

namespace JsonDecoding {

std::optional<QString> string(const QJsonObject& object, QStringView key) {
  const QJsonValue value = object.value(key);
  if (!value.isString()) return std::nullopt;
  return value.toString();
}

std::optional<bool> boolean(const QJsonObject& object, QStringView key) {
  const QJsonValue value = object.value(key);
  if (!value.isBool()) return std::nullopt;
  return value.toBool();
}

std::optional<long long> integer(const QJsonObject& object, QStringView key) {
  const QJsonValue value = object.value(key);
  // Qt holds JSON numbers as doubles, so only finite whole values no larger than 9e15 in size
  // pass. That limit is below 2^53, where every whole double is still exact; for example, 3.0
  // passes, while 3.5 and 1e16 give none.
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9.0e15) return std::nullopt;
  return static_cast<long long>(number);
}

std::optional<double> number(const QJsonObject& object, QStringView key) {
  const QJsonValue value = object.value(key);
  // Any number is accepted here, with no range or finiteness check.
  if (!value.isDouble()) return std::nullopt;
  return value.toDouble();
}

std::optional<QUuid> uuid(const QJsonObject& object, QStringView key) {
  // Compiled once. The anchors reject the braces and extra text that QUuid::fromString would
  // otherwise accept.
  static const QRegularExpression form(
      QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
  const auto text = string(object, key);
  if (!text || !form.match(*text).hasMatch()) return std::nullopt;
  return QUuid::fromString(*text);
}

namespace {
std::optional<QJsonDocument> parse(const QByteArray& json) {
  QJsonParseError error;
  QJsonDocument document = QJsonDocument::fromJson(json, &error);
  // Checked through the parse error rather than the document, so empty or malformed text gives
  // none.
  if (error.error != QJsonParseError::NoError) return std::nullopt;
  return document;
}
}  // namespace

std::optional<QJsonObject> parseObject(const QByteArray& json) {
  const auto document = parse(json);
  if (!document || !document->isObject()) return std::nullopt;
  return document->object();
}

std::optional<QJsonArray> parseArray(const QByteArray& json) {
  const auto document = parse(json);
  if (!document || !document->isArray()) return std::nullopt;
  return document->array();
}

// Output that uuid reads back, since it accepts either letter case.
QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

}  // namespace JsonDecoding
