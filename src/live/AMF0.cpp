/*
 * Encodes AMF0 values by hand in big-endian order and decodes a double from the server's bytes;
 * numberAt expects eight bytes at offset.
 */
#include "live/AMF0.h"

#include <bit>

namespace {

QByteArray withLength(const QByteArray& utf8) {
  // Lengths above 65,535 are cut so that they fit the two-byte prefix.
  const qsizetype length = std::min<qsizetype>(utf8.size(), 0xFFFF);
  QByteArray out;
  out.reserve(2 + length);
  out.append(static_cast<char>(length >> 8));
  out.append(static_cast<char>(length & 0xFF));
  out.append(utf8.constData(), length);
  return out;
}

}  // namespace

namespace AMF0Writer {

QByteArray string(const QString& text) { return '\x02' + withLength(text.toUtf8()); }

QByteArray number(double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  // Zero filled, so byte 0 is the number marker; i = 0 takes the top byte.
  QByteArray out(9, '\0');
  for (int i = 0; i < 8; ++i) out[1 + i] = static_cast<char>(bits >> (56 - 8 * i));
  return out;
}

QByteArray propertyName(const QString& name) { return withLength(name.toUtf8()); }

}  // namespace AMF0Writer

namespace AMF0Reader {

double numberAt(const QByteArray& bytes, qsizetype offset) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | static_cast<uint8_t>(bytes[offset + i]);
  return std::bit_cast<double>(bits);
}

}  // namespace AMF0Reader
