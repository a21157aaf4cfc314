// How many threads x264 gets for a track, and that it runs them: its frame
// threads, the helpers that share out its lookahead, and the lookahead's
// own thread, so that the thread feeding the encoder never runs the
// lookahead itself.
#include "TestRecording.h"

#include "platform/media/ffmpeg/PictureConverter.h"
#include "platform/media/ffmpeg/VideoEncoder.h"
#include "platform/media/ffmpeg/X264Threads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Starts from a recording's video settings and changes only the size, the rate and lowLatency, so
// each case differs from the defaults in just those.
VideoTrackSettings track(int width, int height, int frameRate, bool live = false) {
  RecordingPlan plan;
  plan.width = width;
  plan.height = height;
  plan.frameRate = frameRate;
  VideoTrackSettings settings = videoSettingsFor(plan);
  settings.lowLatency = live;
  return settings;
}

TEST(X264Threads, followTheCoresTheFrameRateAndThePictureSize) {
  struct Case {
    const char* what;
    VideoTrackSettings settings;
    int cores;
    X264Threads threads;
  };
  // Each case expects {frame threads, lookahead threads}. The live 1080p60 case expects the same 3
  // and 3 as the non-live one, so lowLatency does not change the split. One core drops both counts
  // to 1.
  const Case cases[] = {
      {"1080p at 60 fps on 8 cores", track(1920, 1080, 60), 8, {3, 3}},
      {"1080p at 30 fps on 8 cores", track(1920, 1080, 30), 8, {2, 2}},
      {"720p at 30 fps on 8 cores", track(1280, 720, 30), 8, {2, 1}},
      {"2160p at 60 fps on 8 cores: frame threads hold memory", track(3840, 2160, 60), 8, {4, 8}},
      {"1080p at 60 fps on 2 cores", track(1920, 1080, 60), 2, {2, 2}},
      {"1080p at 60 fps on one core", track(1920, 1080, 60), 1, {1, 1}},
      {"a live stream of 1080p at 60 fps on 8 cores", track(1920, 1080, 60, true), 8, {3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const X264Threads threads = x264ThreadsFor(c.settings, c.cores);
    EXPECT_EQ(threads.frameThreads, c.threads.frameThreads);
    EXPECT_EQ(threads.lookaheadThreads, c.threads.lookaheadThreads);
  }
}

// Each entry in /proc/self/task is one thread of this process. Counting them before and after
// opening the encoder shows how many threads the encoder started.
int threadsOfThisProcess() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

// x264 writes the options it runs with into its stream.
std::string optionsOf(VideoEncoder& encoder, const VideoTrackSettings& settings) {
  std::string stream;
  const PacketSink sink = [&stream](AVPacket* packet) {
    stream.append(reinterpret_cast<const char*>(packet->data), static_cast<size_t>(packet->size));
    return 0;
  };
  PictureConverter converter(encoder.context()->width, encoder.context()->height, 2, 0);
  PixelBuffer screen(settings.width, settings.height);
  paintPattern(screen, 0);
  const EncoderPicture picture = converter.convert(screen);
  // One picture is encoded and then flushed, so every packet reaches the sink. Any failure returns
  // an empty string, which makes the option checks that follow fail.
  if (!picture || encoder.encode(*picture, 0, sink) < 0 || encoder.flush(sink) < 0) return {};
  const size_t options = stream.find("options: ");
  // The options text runs from "options: " up to the next NUL byte in the stream.
  return options == std::string::npos ? std::string() : stream.substr(options, stream.find('\0', options) - options);
}

TEST(X264Threads, theEncoderRunsItsLookaheadOnThreadsOfItsOwn) {
  // Expectations come from x264ThreadsFor with this machine's usableCores, so they follow the host
  // the test runs on.
  for (const VideoTrackSettings& settings : {track(1920, 1080, 60), track(1280, 720, 30)}) {
    SCOPED_TRACE(std::to_string(settings.height) + "p at " + std::to_string(settings.expectedFrameRate) + " fps");
    const X264Threads planned = x264ThreadsFor(settings, usableCores());
    const int before = threadsOfThisProcess();
    QString error;
    const std::unique_ptr<VideoEncoder> encoder = VideoEncoder::open(settings, error);
    ASSERT_TRUE(encoder) << error.toStdString();
    // A single frame thread is the feeding thread itself, and then x264
    // runs the lookahead there too.
    const int expected = planned.frameThreads > 1
                             ? planned.frameThreads + (planned.lookaheadThreads > 1 ? planned.lookaheadThreads : 0) + 1
                             : 0;
    // With 3 frame threads and 3 lookahead threads the expectation is 3 + 3 + 1 = 7 new threads.
    // With 2 frame threads and 1 lookahead thread it is 2 + 0 + 1 = 3, because a single lookahead
    // thread adds no helpers.
    EXPECT_EQ(threadsOfThisProcess() - before, expected);
    const std::string options = optionsOf(*encoder, settings);
    // The leading and trailing spaces keep " threads=3 " from matching inside
    // "lookahead_threads=3" or "threads=30".
    EXPECT_NE(options.find(" threads=" + std::to_string(planned.frameThreads) + " "), std::string::npos) << options;
    EXPECT_NE(options.find(" lookahead_threads=" + std::to_string(planned.lookaheadThreads) + " "), std::string::npos)
        << options;
  }
}

}  // namespace
