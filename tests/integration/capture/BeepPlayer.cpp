#include "BeepPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr int sampleRate = 48'000;
constexpr int channels = 2;
constexpr int chunkFrames = sampleRate / 200;  // 5 ms per write
constexpr int bufferedFrames = sampleRate / 100;

std::vector<float> beepSamples() {
  const int frames = static_cast<int>(BeepPlayer::seconds * sampleRate);
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    const double phase = 2 * std::numbers::pi * BeepPlayer::frequency * i / sampleRate;
    samples[2 * i] = samples[2 * i + 1] = static_cast<float>(BeepPlayer::amplitude * std::sin(phase));
  }
  return samples;
}

}  // namespace

BeepPlayer::BeepPlayer() {
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, sampleRate, channels};
  pa_buffer_attr buffer{};
  buffer.maxlength = static_cast<uint32_t>(-1);
  buffer.tlength = bufferedFrames * channels * sizeof(float);
  buffer.prebuf = static_cast<uint32_t>(-1);
  buffer.minreq = static_cast<uint32_t>(-1);
  buffer.fragsize = static_cast<uint32_t>(-1);
  stream_ =
      pa_simple_new(nullptr, "recording test", PA_STREAM_PLAYBACK, nullptr, "beep", &spec, nullptr, &buffer, nullptr);
  if (stream_) feeder_ = std::thread([this] { feed(); });
}

BeepPlayer::~BeepPlayer() {
  running_ = false;
  if (feeder_.joinable()) feeder_.join();
  if (stream_) pa_simple_free(stream_);
}

std::optional<MediaTime> BeepPlayer::beep() {
  if (!stream_) return std::nullopt;
  std::unique_lock lock(mutex_);
  beepWanted_ = true;
  beepStart_.reset();  // an earlier beep's
  answered_.wait_for(lock, std::chrono::seconds(2), [this] { return beepStart_ || failed_; });
  return beepStart_;
}

// Writes block while the server holds its 10 ms, so this loop keeps pace
// with the sink.
void BeepPlayer::feed() {
  const std::vector<float> silence(static_cast<size_t>(chunkFrames) * channels, 0.0f);
  const std::vector<float> beep = beepSamples();
  size_t beepAt = beep.size();  // past the end: not beeping
  while (running_) {
    bool wanted = false;
    {
      std::lock_guard lock(mutex_);
      wanted = std::exchange(beepWanted_, false);
    }
    if (wanted) {
      int error = 0;
      const pa_usec_t latency = pa_simple_get_latency(stream_, &error);
      std::lock_guard lock(mutex_);
      if (latency == static_cast<pa_usec_t>(-1)) {
        failed_ = true;
      } else {
        beepStart_ = MediaTime::hostTimeNow() + MediaTime(static_cast<int64_t>(latency), 1'000'000);
        beepAt = 0;
      }
      answered_.notify_all();
    }
    const float* chunk = silence.data();
    size_t count = silence.size();
    if (beepAt < beep.size()) {
      chunk = beep.data() + beepAt;
      count = std::min(silence.size(), beep.size() - beepAt);
      beepAt += count;
    }
    int error = 0;
    if (pa_simple_write(stream_, chunk, count * sizeof(float), &error) < 0) {
      std::lock_guard lock(mutex_);
      failed_ = true;
      answered_.notify_all();
      return;
    }
  }
}
