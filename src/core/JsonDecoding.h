#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

// Strict readers for decoding stored records: a missing key, a null or a
// value of another JSON type gives none, so the caller fails the whole record.
namespace JsonDecoding {

std::optional<QString> string(const QJsonObject& object, QStringView key);
std::optional<bool> boolean(const QJsonObject& object, QStringView key);
// A JSON number that is a whole number within the 64-bit range.
std::optional<long long> integer(const QJsonObject& object, QStringView key);
std::optional<double> number(const QJsonObject& object, QStringView key);
// A UUID in the 8-4-4-4-12 hexadecimal form, either letter case, no braces.
std::optional<QUuid> uuid(const QJsonObject& object, QStringView key);

// The stored text parsed as one JSON object or array; none when it is not.
std::optional<QJsonObject> parseObject(const QByteArray& json);
std::optional<QJsonArray> parseArray(const QByteArray& json);

// Upper-case 8-4-4-4-12 text, the form records are written with.
QString uuidText(const QUuid& id);

}  // namespace JsonDecoding
