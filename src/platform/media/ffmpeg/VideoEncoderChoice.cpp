#include "platform/media/ffmpeg/VideoEncoderChoice.h"

#include "platform/media/ffmpeg/X264Threads.h"

#include <algorithm>
#include <climits>

// Presets that keep up in real time without a GPU. zerolatency is left out
// on purpose: it costs much quality at the same bit rate, and B-frame
// reordering is no problem for a file. x265 is a lot slower than x264:
// veryfast managed about 23 fps at 1080p on 8 cores, ultrafast about 46.
VideoEncoderChoice videoEncoderChoice(const VideoTrackSettings& settings, int cores) {
  VideoEncoderChoice choice;
  if (settings.codec == VideoTrackSettings::Codec::hevc) {
    choice.encoder = "libx265";
    choice.options.emplace_back("preset", "ultrafast");
    // x265 would size its pool from every core of the machine. One frame at
    // a time, its rows shared out over the pool: each further frame thread
    // holds about 27 MB more at 1080p, and buys speed beyond real time
    // alone (1080p from a moving desktop on 8 cores: 91 pictures a second
    // with one, 116 with x265's own three, and the same CPU at 60 a second).
    choice.threading.emplace_back("x265-params",
                                  "pools=" + std::to_string(cores) + ":frame-threads=1:log-level=error");
  } else {
    choice.encoder = "libx264";
    choice.options.emplace_back("preset", "veryfast");
    // No B-frames and no look-ahead: a viewer sees each picture as soon as
    // the link carries it.
    if (settings.lowLatency) choice.options.emplace_back("tune", "zerolatency");
    choice.options.emplace_back("profile", settings.highProfile ? "high" : "main");
    const X264Threads threads = x264ThreadsFor(settings, cores);
    choice.threading.emplace_back("threads", std::to_string(threads.frameThreads));
    // The lookahead runs on a thread of its own, x264's way with frame
    // threads, shared out to helpers. Run by the thread that feeds the
    // encoder instead, it took that thread 0.73 to 0.87 of a core at
    // 1080p60, and a machine busy with other work left it behind: the queue
    // before it filled and pictures were lost. A live stream has no
    // lookahead to speak of.
    if (!settings.lowLatency) {
      choice.threading.emplace_back("x264-params", "lookahead-threads=" + std::to_string(threads.lookaheadThreads));
    }
  }
  // A key frame asked for must not lean on what came before: a still
  // picture's key frame is written again on its own.
  choice.options.emplace_back("forced-idr", "1");
  choice.keyFrameInterval = settings.maxKeyFrameInterval;
  // A loose cap, so that bursts of motion stay sharp while the file size
  // stays predictable.
  choice.bitRate = settings.averageBitRate;
  choice.maxRate = settings.averageBitRate * 3 / 2;
  choice.bufferSize = static_cast<int>(std::min<int64_t>(settings.averageBitRate * 2, INT_MAX));
  return choice;
}
