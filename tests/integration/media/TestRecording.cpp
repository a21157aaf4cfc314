/*
 * Builds the synthetic recording that the media tests write: a moving bar pattern painted into
 * pooled pixel buffers and a sine tone cut into PCM blocks, both stamped from one host-clock
 * origin. writeRecording drives a MediaFileWriter in a fixed order: the fragment interval and the
 * inputs first, then startWriting, startSession at the origin, the appends, marking both inputs
 * finished, finishWriting, and a final status check. Video and audio are interleaved per frame, so
 * each picture is followed by the tone samples due by the end of that frame. Every wait, for a
 * free buffer or a ready input, polls through waitFor with its 20 s limit.
 */
#include "TestRecording.h"

#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <numbers>
#include <random>
#include <thread>

// The condition is checked before the deadline is, so a condition that already holds returns true
// at once. The deadline is on the steady clock, so changes to the wall clock don't move it.
bool waitFor(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

namespace {

bool appendFrame(MediaFileWriter& writer, PixelBufferPool& pool, int index, MediaTime time) {
  PixelBufferRef picture;
  // The pool's take() can come back null. This retries every millisecond until it yields a buffer,
  // and gives up as a refusal after 20 s.
  if (!waitFor([&] { return (picture = pool.take()) != nullptr; })) return false;
  paintPattern(*picture, index);
  return waitFor([&] { return writer.isVideoReadyForMoreData(); }) && writer.appendVideo(picture, time);
}

bool appendTone(MediaFileWriter& writer, const RecordingPlan& plan, MediaTime origin, int64_t first, int frames) {
  const AudioSampleBuffer buffer = AudioSampleBuffer::pcm16Stereo(
      toneBlock(first, frames, plan.toneAmplitude), toneSampleRate, origin + MediaTime(first, toneSampleRate));
  return waitFor([&] { return writer.isAudioReadyForMoreData(); }) && writer.appendAudio(buffer);
}

}  // namespace

VideoTrackSettings videoSettingsFor(const RecordingPlan& plan) {
  VideoTrackSettings settings;
  settings.codec = plan.codec;
  settings.width = plan.width;
  settings.height = plan.height;
  settings.averageBitRate = 1'000'000;
  settings.expectedFrameRate = plan.frameRate;
  // A key frame comes at least every two seconds' worth of frames, which is 60 at the default 30
  // fps.
  settings.maxKeyFrameInterval = plan.frameRate * 2;
  settings.highProfile = true;
  return settings;
}

void paintPattern(PixelBuffer& picture, int index) {
  uint8_t* row = picture.data();
  // Rows advance by bytesPerRow, which can exceed width times 4, so any padding at the end of a
  // row is left untouched.
  for (int y = 0; y < picture.height(); ++y, row += picture.bytesPerRow()) {
    for (int x = 0; x < picture.width(); ++x) {
      // Bars 16 pixels wide alternate between shades 220 and 30, and each index shifts them 4
      // pixels, so the bars alone repeat every 8 frames. The second byte's ramp moves one row per
      // index and so keeps frames apart.
      const int shade = ((x + index * 4) / 16 % 2) ? 220 : 30;
      uint8_t* pixel = row + x * 4;
      pixel[0] = static_cast<uint8_t>(shade);
      pixel[1] = static_cast<uint8_t>((y + index) % 256);
      pixel[2] = static_cast<uint8_t>(255 - shade);
      pixel[3] = 255;
    }
  }
}

PixelBufferRef noisePicture(int width, int height, unsigned seed) {
  auto picture = std::make_shared<PixelBuffer>(width, height);
  std::minstd_rand random(seed);
  auto* words = reinterpret_cast<uint32_t*>(picture->data());
  // A seeded minstd_rand makes the same seed give the same picture. The OR forces the top byte of
  // every 32-bit word to 0xff.
  for (size_t i = 0; i < picture->byteCount() / 4; ++i) words[i] = random() | 0xff000000u;
  return picture;
}

std::vector<int16_t> toneBlock(int64_t first, int frames, double amplitude) {
  std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    // The phase comes from the absolute sample index first + i, so consecutive blocks join without
    // a jump however they are cut.
    const double phase = 2 * std::numbers::pi * toneFrequency * double(first + i) / toneSampleRate;
    // The value is scaled to the int16 range and rounded: amplitude 0.5 peaks at lround(16383.5) =
    // 16384.
    const auto value = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(phase)));
    // Both channels get the same value, stored as interleaved pairs.
    samples[2 * i] = value;
    samples[2 * i + 1] = value;
  }
  return samples;
}

bool finishWriting(MediaFileWriter& writer) {
  // Shared: the completion may still be returning from set_value() when the
  // waiter wakes up and leaves.
  auto finished = std::make_shared<std::promise<void>>();
  std::future<void> done = finished->get_future();
  writer.finishWriting([finished] { finished->set_value(); });
  // If the completion never runs, the promise stays unset and this returns false after 30 s.
  return done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
}

bool writeRecording(MediaFileWriter& writer, const RecordingPlan& plan, QString& problem) {
  // A fragmentSeconds of 0 or less leaves the writer's interval untouched.
  if (plan.fragmentSeconds > 0) writer.setMovieFragmentInterval(plan.fragmentSeconds);
  if (plan.video && !writer.addVideoInput(videoSettingsFor(plan))) {
    problem = QStringLiteral("video input refused");
    return false;
  }
  if (plan.audio && !writer.addAudioInput(AudioTrackSettings{})) {
    problem = QStringLiteral("audio input refused");
    return false;
  }
  if (!writer.startWriting()) {
    problem = writer.errorDescription().value_or(QStringLiteral("startWriting failed"));
    return false;
  }
  const MediaTime origin = MediaTime::hostTimeNow();
  writer.startSession(origin);

  const auto pool = PixelBufferPool::create(plan.width, plan.height, 16);
  // The default plan of 2 s at 30 fps gives 60 frames and 96 000 samples.
  const int frames = static_cast<int>(std::lround(plan.seconds * plan.frameRate));
  const auto samples = static_cast<int64_t>(std::llround(plan.seconds * toneSampleRate));
  int64_t written = 0;
  for (int i = 0; i < frames; ++i) {
    if (plan.video && !appendFrame(writer, *pool, i, origin + MediaTime(i, plan.frameRate))) {
      problem = QStringLiteral("frame %1 refused").arg(i);
      return false;
    }
    // These are the samples due by the end of frame i, (i + 1) * 1600 at 30 fps, capped at the
    // plan's total so the audio never runs past the recording.
    const int64_t until = std::min(samples, (i + 1) * int64_t{toneSampleRate} / plan.frameRate);
    while (plan.audio && written < until) {
      // Each frame's 1600 samples go out as blocks of 441, 441, 441 and 277, so every block lands
      // exactly on `until`.
      const int block = static_cast<int>(std::min<int64_t>(audioBlockFrames, until - written));
      if (!appendTone(writer, plan, origin, written, block)) {
        problem = QStringLiteral("audio at sample %1 refused").arg(written);
        return false;
      }
      written += block;
    }
  }
  // Both inputs are marked finished even when the plan left one of them out.
  writer.markVideoFinished();
  writer.markAudioFinished();
  if (!finishWriting(writer)) {
    problem = QStringLiteral("finishWriting never completed");
    return false;
  }
  // finishWriting returning true only shows that the callback ran; the status is what tells
  // whether the file was completed.
  if (writer.status() != MediaFileWriter::Status::completed) {
    problem = writer.errorDescription().value_or(QStringLiteral("not completed"));
    return false;
  }
  return true;
}
