/*
 * Parses the chunked messages a client writes and builds the bytes a server sends back, so tests
 * can compare both against expected values. take reads one message from a buffer and consumes it
 * only when it is complete, and parseOne wraps take to demand exactly one message. serverMessage
 * frames a payload, and the AMF0 builders compose the payloads of the canned answers at the end.
 */
#include "RtmpWire.h"

#include <bit>

namespace RtmpWire {

namespace {

// Reads `count` bytes starting at `at` as a big-endian number: bytes 00 01 2C give 300. The caller
// checks the range first.
uint32_t readBig(const QByteArray& bytes, qsizetype at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

void appendBig(QByteArray& out, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) out.append(static_cast<char>(value >> (8 * i)));
}

}  // namespace

std::optional<Message> take(QByteArray& bytes, int chunkSize) {
  if (bytes.size() < 12) return std::nullopt;
  Message message;
  const auto first = static_cast<uint8_t>(bytes[0]);
  if ((first >> 6) != 0) return std::nullopt;  // the client starts every message with type 0
  message.chunkStreamId = first & 0x3F;
  message.timestamp = readBig(bytes, 1, 3);
  const qsizetype length = readBig(bytes, 4, 3);
  message.typeId = static_cast<uint8_t>(bytes[7]);
  // The message stream id is the one little-endian field: bytes 01 00 00 00 give 1.
  for (int i = 3; i >= 0; --i) message.streamId = (message.streamId << 8) | static_cast<uint8_t>(bytes[8 + i]);
  qsizetype at = 12;
  // An extended timestamp follows the 12-byte header, and each continuation header then repeats
  // it, so those headers grow from 1 to 5 bytes.
  const bool extended = message.timestamp == 0xFFFFFF;
  if (extended) {
    if (bytes.size() < at + 4) return std::nullopt;
    message.timestamp = readBig(bytes, at, 4);
    at += 4;
  }
  // Example: a length of 300 at chunk size 128 reads pieces of 128, 128 and 44 with two one-byte
  // headers between them, so 314 bytes are taken. A length of 0 takes only the header.
  while (message.payload.size() < length) {
    if (!message.payload.isEmpty()) {
      const qsizetype header = extended ? 5 : 1;
      if (bytes.size() < at + header) return std::nullopt;
      // A continuation header must name the same chunk stream, or the bytes are not read as this
      // message.
      if (static_cast<uint8_t>(bytes[at]) != (0xC0 | message.chunkStreamId)) return std::nullopt;
      if (extended && readBig(bytes, at + 1, 4) != message.timestamp) return std::nullopt;
      at += header;
    }
    const qsizetype piece = std::min<qsizetype>(chunkSize, length - message.payload.size());
    if (bytes.size() < at + piece) return std::nullopt;
    message.payload += bytes.sliced(at, piece);
    at += piece;
  }
  // Nothing is removed before this point, so every early return leaves `bytes` whole.
  message.wire = bytes.first(at);
  bytes.remove(0, at);
  return message;
}

std::optional<Message> parseOne(const QByteArray& bytes, int chunkSize) {
  QByteArray rest = bytes;
  auto message = take(rest, chunkSize);
  if (!message || !rest.isEmpty()) return std::nullopt;
  return message;
}

QByteArray serverMessage(int chunkStreamId, int typeId, uint32_t streamId, const QByteArray& payload,
                         int chunkSize) {
  QByteArray out;
  out.append(static_cast<char>(chunkStreamId));
  appendBig(out, 0, 3);
  appendBig(out, static_cast<uint32_t>(payload.size()), 3);
  out.append(static_cast<char>(typeId));
  // The stream id is written little-endian, matching what take reads.
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>(streamId >> (8 * i)));
  for (qsizetype at = 0; at < payload.size(); at += chunkSize) {
    // Every piece after the first starts with a one-byte continuation header. An empty payload
    // gives only the 12-byte header.
    if (at > 0) out.append(static_cast<char>(0xC0 | chunkStreamId));
    out += payload.sliced(at, std::min<qsizetype>(chunkSize, payload.size() - at));
  }
  return out;
}

QByteArray bigEndian32(uint32_t value) {
  QByteArray out;
  appendBig(out, value, 4);
  return out;
}

QByteArray string(const QByteArray& utf8) {
  QByteArray out(1, '\x02');
  appendBig(out, static_cast<uint32_t>(utf8.size()), 2);
  return out + utf8;
}

QByteArray number(double value) {
  QByteArray out(1, '\x00');
  const auto bits = std::bit_cast<uint64_t>(value);
  appendBig(out, static_cast<uint32_t>(bits >> 32), 4);
  appendBig(out, static_cast<uint32_t>(bits), 4);
  return out;
}

QByteArray object(const std::vector<std::pair<QByteArray, QByteArray>>& properties) {
  QByteArray out(1, '\x03');
  // Property names are written without the string marker, so it is sliced off. The three closing
  // bytes end the object.
  for (const auto& [name, value] : properties) out += string(name).sliced(1) + value;
  return out + QByteArray("\x00\x00\x09", 3);
}

QByteArray connectResult() {
  return string("_result") + number(1) +
         object({{"fmsVer", string("FMS/3,0,1,123")}, {"capabilities", number(31)}}) +
         object({{"level", string("status")},
                 {"code", string("NetConnection.Connect.Success")},
                 {"description", string("Connection succeeded.")},
                 {"objectEncoding", number(0)}});
}

QByteArray createStreamResult(double streamId) { return string("_result") + number(4) + null() + number(streamId); }

QByteArray onStatus(const QByteArray& level, const QByteArray& code, const QByteArray& description) {
  return string("onStatus") + number(0) + null() +
         object({{"level", string(level)}, {"code", string(code)}, {"description", string(description)}});
}

QByteArray error(double transactionId) {
  return string("_error") + number(transactionId) + null() +
         object({{"level", string("error")}, {"code", string("NetConnection.Call.Failed")}});
}

}  // namespace RtmpWire
