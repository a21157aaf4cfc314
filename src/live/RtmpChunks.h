#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <unordered_map>

// The RTMP chunk stream: how messages are cut into chunks on the way out and
// put together again on the way in.
namespace RtmpChunks {

// The client's outgoing chunk size, announced by Set Chunk Size.
inline constexpr int outChunkSize = 4096;

// One message as chunks in one buffer: a type 0 header, then pieces of at
// most 4096 bytes, each after the first behind a one-byte type 3 header (and
// the extended timestamp again when the message has one).
QByteArray message(uint8_t chunkStreamId, uint32_t timestampMs, uint8_t typeId, uint32_t streamId,
                   const QByteArray& payload);

}  // namespace RtmpChunks

// A complete message from the server.
struct RtmpMessage {
  uint8_t typeId = 0;
  uint32_t streamId = 0;
  QByteArray payload;
};

// Reads the server's chunks. Incomplete headers or chunks wait for more bytes
// and consume nothing; the chunk size can change between two messages.
class RtmpChunkReader {
 public:
  // The next complete message that starts at `offset` in `buffer`, moving
  // `offset` past every chunk it consumed; none when more bytes are needed.
  std::optional<RtmpMessage> next(const QByteArray& buffer, qsizetype& offset);

  int chunkSize() const { return inChunkSize_; }
  void setChunkSize(int size) { inChunkSize_ = size; }
  // A new connection starts from nothing.
  void reset();

 private:
  struct InboundChunkState {
    uint32_t timestamp = 0;  // incoming timestamps are not used
    int msgLength = 0;
    uint8_t msgTypeID = 0;
    uint32_t msgStreamID = 0;
    QByteArray payload;
  };

  std::unordered_map<uint32_t, InboundChunkState> inboundStreams_;
  int inChunkSize_ = 128;
};
