#pragma once

#include <functional>

extern "C" {
#include <libavcodec/avcodec.h>
}

// Takes each packet an encoder gives out, its times in the encoder's time
// base; returns 0, or an FFmpeg error that stops the encoding.
using PacketSink = std::function<int(AVPacket*)>;

// Feeds one frame to an open encoder (null ends the stream) and hands every
// packet that comes out to `sink`. Returns 0 or the first FFmpeg error.
int encodeFrame(AVCodecContext* encoder, const AVFrame* frame, AVPacket* scratch, const PacketSink& sink);
