/*
 * Feeds one frame, or null to drain, into an encoder and passes each packet it then has ready to
 * the sink, clearing the scratch packet after every hand-off.
 */
#include "platform/media/ffmpeg/PacketSink.h"

int encodeFrame(AVCodecContext* encoder, const AVFrame* frame, AVPacket* scratch, const PacketSink& sink) {
  int result = avcodec_send_frame(encoder, frame);
  if (result < 0) return result;
  for (;;) {
    result = avcodec_receive_packet(encoder, scratch);
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return 0;
    if (result < 0) return result;
    result = sink(scratch);
    av_packet_unref(scratch);
    if (result < 0) return result;
  }
}
