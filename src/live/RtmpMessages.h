#pragma once

#include "live/RtmpEndpoint.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// The payloads of the messages the client sends, and what it reads from the
// server's command messages.
namespace RtmpMessages {

// Message type ids.
inline constexpr uint8_t setChunkSizeType = 1;
inline constexpr uint8_t acknowledgementType = 3;
inline constexpr uint8_t userControlType = 4;
inline constexpr uint8_t windowAckSizeType = 5;
inline constexpr uint8_t audioType = 8;
inline constexpr uint8_t videoType = 9;
inline constexpr uint8_t dataType = 18;
inline constexpr uint8_t commandType = 20;

// Protocol control: 4-byte big-endian values.
QByteArray uint32Payload(uint32_t value);
// The answer to a Ping Request: event 7 and the request's 4 timestamp bytes.
QByteArray pingResponse(const QByteArray& pingRequest);

QByteArray connectCommand(const RtmpEndpoint& endpoint);
QByteArray releaseStreamCommand(const QString& streamKey);
QByteArray fcPublishCommand(const QString& streamKey);
QByteArray createStreamCommand();
QByteArray publishCommand(const QString& streamKey);
// "@setDataFrame" "onMetaData" with the stream's properties; the sound's only
// when it has sound.
QByteArray metadata(int width, int height, int fps, int videoKbps, bool withAudio = true);

// A command from the server: its name, its transaction id, and the whole
// payload as text for the status tests.
struct ServerCommand {
  QString name;
  int64_t transactionId = 0;
  QString text;
};
// None for a payload that does not begin with a whole, valid UTF-8 string,
// or whose transaction id is not a finite number in the 64-bit range.
std::optional<ServerCommand> parseServerCommand(const QByteArray& payload);

// The stream id at the end of a createStream answer: the number it ends
// with, raised to 1. `unchanged` when it ends with anything else; none when
// the number does not fit 32 bits.
struct StreamIdAnswer {
  bool unchanged = true;
  uint32_t streamId = 1;
};
std::optional<StreamIdAnswer> createdStreamId(const QByteArray& payload);

}  // namespace RtmpMessages
