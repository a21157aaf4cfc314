#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// AMF0, the value encoding of RTMP commands: the two values every command
// uses, and the other markers written inline by the command builders.
namespace AMF0Writer {

// 0x02, the UTF-8 length in 2 bytes big-endian, the bytes; cut to its first
// 65,535 bytes.
QByteArray string(const QString& text);
// 0x00 and the IEEE-754 double, big-endian.
QByteArray number(double value);

// A property name inside an object or ECMA array: length and bytes, no marker.
QByteArray propertyName(const QString& name);
inline constexpr char nullMarker = 0x05;
inline QByteArray booleanTrue() { return QByteArray("\x01\x01", 2); }
inline QByteArray objectEnd() { return QByteArray("\x00\x00\x09", 3); }

}  // namespace AMF0Writer

// The few things the client reads from the server's commands.
namespace AMF0Reader {

// A big-endian double at `offset`.
double numberAt(const QByteArray& bytes, qsizetype offset);

}  // namespace AMF0Reader
