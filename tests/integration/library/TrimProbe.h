#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavutil/avutil.h>
}

// What FFmpeg reads of a trimmed copy and of its source, down to the bytes
// of each packet and the pixels of each picture shown.
struct StreamFacts {
  AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
  AVCodecID codec = AV_CODEC_ID_NONE;
  uint32_t codecTag = 0;
  int profile = 0;
  QByteArray extradata;  // the parameter sets, the AAC configuration
  int width = 0;
  int height = 0;
  int sampleRate = 0;
  int channels = 0;

  bool operator==(const StreamFacts&) const = default;
};
std::vector<StreamFacts> streamFactsOf(const QString& path);

// The packets of the first stream of `type`, in file order.
struct PacketFacts {
  double time = 0;  // shown at, in seconds
  bool keyFrame = false;
  QByteArray data;
};
std::vector<PacketFacts> packetsOf(const QString& path, AVMediaType type);

// The pictures a player shows, in order, with their times in seconds and
// all their planes' pixels.
struct ShownPicture {
  double time = 0;
  QByteArray pixels;
};
std::vector<ShownPicture> shownPictures(const QString& path);
