// Records the test pattern and tone in real time into the file named by the
// first argument, in movie fragments of the second argument's seconds, until
// it is killed. Says "recording" on stdout once the session runs.

#include "TestRecording.h"

#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

std::chrono::steady_clock::time_point onSteadyClock(MediaTime time) {
  // MediaTime's host clock is CLOCK_MONOTONIC, as is steady_clock here.
  return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(time.convertedTo(1'000'000'000).value()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <file> <fragment seconds>\n", argv[0]);
    return 2;
  }
  QString error;
  auto writer = FfmpegMediaFileWriterFactory().create(QString::fromLocal8Bit(argv[1]), error);
  if (!writer) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  const RecordingPlan plan;
  writer->setMovieFragmentInterval(std::atof(argv[2]));
  if (!writer->addVideoInput(videoSettingsFor(plan)) || !writer->addAudioInput(AudioTrackSettings{}) ||
      !writer->startWriting()) {
    std::fprintf(stderr, "cannot start writing\n");
    return 1;
  }
  const MediaTime origin = MediaTime::hostTimeNow();
  writer->startSession(origin);
  std::puts("recording");
  std::fflush(stdout);

  const auto pool = PixelBufferPool::create(plan.width, plan.height, 16);
  int64_t samples = 0;
  for (int frame = 0;; ++frame) {
    const MediaTime time = origin + MediaTime(frame, plan.frameRate);
    std::this_thread::sleep_until(onSteadyClock(time));
    if (PixelBufferRef picture = pool->take()) {
      paintPattern(*picture, frame);
      writer->appendVideo(picture, time);
    }
    for (; samples < (frame + 1) * int64_t{toneSampleRate} / plan.frameRate; samples += 480) {
      writer->appendAudio(AudioSampleBuffer::pcm16Stereo(toneBlock(samples, 480, plan.toneAmplitude), toneSampleRate,
                                                         origin + MediaTime(samples, toneSampleRate)));
    }
  }
}
