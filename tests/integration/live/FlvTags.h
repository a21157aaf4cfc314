#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// The tags of an FLV file: what an encoder hands the publisher, and what the
// ingest server recorded of it.
struct FlvTag {
  int type = 0;  // 8 audio, 9 video, 18 script data
  uint32_t timestampMs = 0;
  QByteArray payload;

  bool isVideo() const { return type == 9; }
  bool isAudio() const { return type == 8; }
  // AVC sequence header, or AAC AudioSpecificConfig.
  bool isSequenceHeader() const { return (isVideo() || isAudio()) && payload.size() >= 2 && payload[1] == 0; }
  bool isKeyFrame() const { return isVideo() && !payload.isEmpty() && (static_cast<uint8_t>(payload[0]) >> 4) == 1; }
  // The AVC end-of-sequence mark a file writer adds at its end.
  bool isEndOfSequence() const { return isVideo() && payload.size() >= 2 && payload[1] == 2; }
  // Pictures and sound, without headers and marks.
  bool isMedia() const { return (isVideo() || isAudio()) && !isSequenceHeader() && !isEndOfSequence(); }
};

// Every whole tag of the file; a file cut short ends at its last whole tag.
std::vector<FlvTag> readFlvTags(const QString& path);
