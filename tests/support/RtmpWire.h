#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The test side of RTMP, written apart from the client: reads what a client
// sends and writes what a server answers, so tests can check the bytes on
// the wire against tables.
namespace RtmpWire {

// One message as the client writes it: a type 0 header, then type 3
// continuation headers every `chunkSize` bytes.
struct Message {
  int chunkStreamId = 0;
  uint32_t timestamp = 0;
  int typeId = 0;
  uint32_t streamId = 0;
  QByteArray payload;
  // The bytes as they came, headers included.
  QByteArray wire;
};

// Takes one whole message from the front of `bytes`; none (and nothing
// taken) while it is incomplete.
std::optional<Message> take(QByteArray& bytes, int chunkSize = 4096);
// Exactly one message filling `bytes`, or none.
std::optional<Message> parseOne(const QByteArray& bytes, int chunkSize = 4096);

// A server message cut at `chunkSize`, with a one-byte basic header.
QByteArray serverMessage(int chunkStreamId, int typeId, uint32_t streamId, const QByteArray& payload,
                         int chunkSize = 128);
QByteArray bigEndian32(uint32_t value);

// AMF0 values.
QByteArray string(const QByteArray& utf8);
QByteArray number(double value);
inline QByteArray null() { return QByteArray(1, '\x05'); }
QByteArray object(const std::vector<std::pair<QByteArray, QByteArray>>& properties);

// The server's usual answers.
QByteArray connectResult();
QByteArray createStreamResult(double streamId);
QByteArray onStatus(const QByteArray& level, const QByteArray& code, const QByteArray& description);
QByteArray error(double transactionId);

}  // namespace RtmpWire
