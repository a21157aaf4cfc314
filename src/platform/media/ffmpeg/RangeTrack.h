#pragma once

#include "platform/media/ffmpeg/FfmpegSupport.h"

#include <cstdint>
#include <vector>

// Where the packets of one track of a copied stretch go: a stream of the
// new file. Times are moved so that the stretch starts at 0; what comes
// before it (the key frame the pictures are decoded from, the sound
// decoder's first frame) gets negative times, which the MP4 muxers turn
// into an edit list, so that playing starts exactly at the start.
class TrackOutput {
 public:
  // `shift` is subtracted from the packets' times, given in `timeBase`.
  TrackOutput(AVFormatContext* format, int streamIndex, AVRational timeBase, int64_t shift)
      : format_(format), streamIndex_(streamIndex), timeBase_(timeBase), shift_(shift) {}

  // Takes the packet's data. 0 or an FFmpeg error.
  int write(AVPacket* packet) const;

 private:
  AVFormatContext* format_;
  int streamIndex_;
  AVRational timeBase_;
  int64_t shift_;
};

// One track of the source on its way into the copy of a stretch: it gets
// the source's packets of its stream in file order, from a key frame at or
// before the stretch's start, and writes what the copy needs of them.
class RangeTrack {
 public:
  virtual ~RangeTrack() = default;

  // 0 or an FFmpeg error.
  virtual int take(AVPacket* packet) = 0;
  // True once no later packet can belong to the stretch.
  virtual bool complete() const = 0;
  // The source has no more packets: writes what is still held.
  virtual int finish() = 0;
};

// The stretch [start, end) of a stream, in its time base, from the start
// of the file's timeline.
struct TrackStretch {
  int64_t start = 0;
  int64_t end = 0;
};

// Copies the packets themselves, untouched. Decode order is kept, from the
// first key frame; sound keeps the one packet before the start as well,
// which the decoder needs to overlap with the packet at the start. At the
// end, pictures shown after it are kept only while pictures shown before it
// still follow them in decode order (the references of B-frames).
class CopiedTrack : public RangeTrack {
 public:
  CopiedTrack(TrackStretch stretch, bool keepPacketBeforeStart, TrackOutput output)
      : stretch_(stretch), keepPacketBeforeStart_(keepPacketBeforeStart), output_(output) {}

  int take(AVPacket* packet) override;
  bool complete() const override { return complete_; }
  int finish() override;

 private:
  const TrackStretch stretch_;
  const bool keepPacketBeforeStart_;
  const TrackOutput output_;
  bool keyFrameSeen_ = false;
  bool complete_ = false;
  // Shown after the end, held until a packet shown before it needs them.
  std::vector<PacketPtr> held_;
};
