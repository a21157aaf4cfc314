/*
 * Cuts outgoing messages into RTMP chunks and puts incoming ones together again. message writes
 * one full type 0 header and a type 3 header before each further piece, so one call yields a whole
 * message ready to send. RtmpChunkReader::next walks the receive buffer chunk by chunk, keeping
 * per chunk stream the last length, type and stream id for headers that leave them out, and
 * gathering payload until a message is whole.
 */
#include "live/RtmpChunks.h"

#include <algorithm>

namespace {

void appendBigEndian(QByteArray& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t bigEndianAt(const QByteArray& bytes, qsizetype at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

constexpr uint32_t extendedTimestampMark = 0xFFFFFF;

}  // namespace

namespace RtmpChunks {

QByteArray message(uint8_t chunkStreamId, uint32_t timestampMs, uint8_t typeId, uint32_t streamId,
                   const QByteArray& payload) {
  // From 16,777,215 ms on, every chunk of the message carries the 4-byte extended timestamp.
  const bool extended = timestampMs >= extendedTimestampMark;
  // At least one piece even for an empty payload; e.g. 10,000 bytes give 3 pieces of 4096, 4096
  // and 1808.
  const qsizetype pieces = std::max<qsizetype>(1, (payload.size() + outChunkSize - 1) / outChunkSize);
  QByteArray out;
  out.reserve(12 + (extended ? 4 : 0) + payload.size() + (pieces - 1) * (extended ? 5 : 1));

  out.append(static_cast<char>(chunkStreamId & 0x3F));
  appendBigEndian(out, std::min(timestampMs, extendedTimestampMark), 3);
  appendBigEndian(out, static_cast<uint32_t>(payload.size()) & 0xFFFFFF, 3);
  out.append(static_cast<char>(typeId));
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((streamId >> (8 * i)) & 0xFF));  // little-endian
  if (extended) appendBigEndian(out, timestampMs, 4);

  for (qsizetype at = 0; at < payload.size(); at += outChunkSize) {
    if (at > 0) {
      // 0xC0 sets format 3: the header repeats nothing but the chunk stream id.
      out.append(static_cast<char>(0xC0 | (chunkStreamId & 0x3F)));
      if (extended) appendBigEndian(out, timestampMs, 4);
    }
    out.append(payload.constData() + at, std::min<qsizetype>(outChunkSize, payload.size() - at));
  }
  return out;
}

}  // namespace RtmpChunks

void RtmpChunkReader::reset() {
  inboundStreams_.clear();
  inChunkSize_ = 128;
}

std::optional<RtmpMessage> RtmpChunkReader::next(const QByteArray& buffer, qsizetype& offset) {
  static constexpr int messageHeaderSize[4] = {11, 7, 3, 0};
  while (offset < buffer.size()) {
    const qsizetype available = buffer.size() - offset;
    const auto first = static_cast<uint8_t>(buffer[offset]);
    const int format = first >> 6;
    const int low = first & 0x3F;
    // Low id 0 means a 2-byte basic header (ids 64 to 319), 1 a 3-byte one (ids up to 65,599).
    const int basicSize = low == 0 ? 2 : (low == 1 ? 3 : 1);
    qsizetype headerSize = basicSize + messageHeaderSize[format];
    if (available < headerSize) return std::nullopt;

    uint32_t chunkStreamId = static_cast<uint32_t>(low);
    if (low == 0) chunkStreamId = static_cast<uint8_t>(buffer[offset + 1]) + 64u;
    if (low == 1) {
      // The second id byte is the high one: bytes 0x10 then 0x01 give 1*256 + 16 + 64 = 336.
      chunkStreamId = static_cast<uint8_t>(buffer[offset + 2]) * 256u + static_cast<uint8_t>(buffer[offset + 1]) + 64u;
    }

    // Taken into the stream's state only once the whole chunk is there.
    InboundChunkState& stored = inboundStreams_[chunkStreamId];
    // Formats 2 and 3 inherit length and type from the stream's last chunk, and formats 1 to 3 its
    // stream id.
    int length = stored.msgLength;
    uint8_t typeId = stored.msgTypeID;
    uint32_t streamId = stored.msgStreamID;
    const qsizetype fields = offset + basicSize;
    // The first size test has already proved these 3 timestamp bytes present.
    if (format <= 2 && bigEndianAt(buffer, fields, 3) == extendedTimestampMark) headerSize += 4;
    if (format <= 1) {
      length = static_cast<int>(bigEndianAt(buffer, fields + 3, 3));
      typeId = static_cast<uint8_t>(buffer[fields + 6]);
    }
    if (format == 0) {
      streamId = 0;
      for (int i = 3; i >= 0; --i) streamId = (streamId << 8) | static_cast<uint8_t>(buffer[fields + 7 + i]);
    }
    if (available < headerSize) return std::nullopt;

    // A chunk carries the smaller of the chunk size and what the message still lacks: a 300-byte
    // message at size 128 arrives as 128, 128 and 44.
    const qsizetype lacking = std::max<qsizetype>(0, length - stored.payload.size());
    const qsizetype dataSize = std::min<qsizetype>(inChunkSize_, lacking);
    if (available < headerSize + dataSize) return std::nullopt;

    stored.msgLength = length;
    stored.msgTypeID = typeId;
    stored.msgStreamID = streamId;
    stored.payload.append(buffer.constData() + offset + headerSize, dataSize);
    offset += headerSize + dataSize;
    // A partial message waits in the stream's state while the loop reads the next chunk, which may
    // belong to another chunk stream.
    if (stored.payload.size() < length) continue;

    RtmpMessage complete{typeId, streamId, std::move(stored.payload)};
    stored.payload = QByteArray();
    return complete;
  }
  return std::nullopt;
}
