#include "platform/media/ffmpeg/RangeTrack.h"

int TrackOutput::write(AVPacket* packet) const {
  if (packet->pts != AV_NOPTS_VALUE) packet->pts -= shift_;
  if (packet->dts != AV_NOPTS_VALUE) packet->dts -= shift_;
  packet->stream_index = streamIndex_;
  av_packet_rescale_ts(packet, timeBase_, format_->streams[streamIndex_]->time_base);
  packet->pos = -1;
  // The source's reader marks what its own edit list hides; here the new
  // file's edit list decides what shows.
  packet->flags &= ~AV_PKT_FLAG_DISCARD;
  return av_interleaved_write_frame(format_, packet);
}

int CopiedTrack::take(AVPacket* packet) {
  if (complete_) return 0;
  const int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
  const int64_t dts = packet->dts != AV_NOPTS_VALUE ? packet->dts : pts;
  if (pts == AV_NOPTS_VALUE) return keyFrameSeen_ ? output_.write(packet) : 0;
  // Decode times only rise, and no packet is shown before it is decoded:
  // from here on nothing shows before the end.
  if (dts >= stretch_.end) {
    complete_ = true;
    held_.clear();
    return 0;
  }
  if (keepPacketBeforeStart_ && packet->duration > 0 && pts + 2 * packet->duration <= stretch_.start) return 0;
  if (!keyFrameSeen_ && !(packet->flags & AV_PKT_FLAG_KEY)) return 0;
  keyFrameSeen_ = true;
  if (pts >= stretch_.end) {
    PacketPtr copy(av_packet_clone(packet));
    if (!copy) return AVERROR(ENOMEM);
    held_.push_back(std::move(copy));
    return 0;
  }
  for (const PacketPtr& reference : held_) {
    if (const int written = output_.write(reference.get()); written < 0) return written;
  }
  held_.clear();
  return output_.write(packet);
}

int CopiedTrack::finish() {
  held_.clear();
  return 0;
}
