#include "platform/sound/pulse/ApplicationStreamMix.h"

#include <algorithm>

namespace {

constexpr size_t channels = 2;
// More than this beyond the margin means the monitor stopped for a while:
// the oldest frames go, so that the mix is never late by more than the margin.
constexpr size_t largestBacklogFrames = 24'000;
// Consumed samples are let go in batches.
constexpr size_t compactionSamples = 8'192;

}  // namespace

ApplicationStreamMix::ApplicationStreamMix(int marginFrames) : margin_(std::max(marginFrames, 0)) {}

void ApplicationStreamMix::append(StreamID stream, std::span<const float> interleaved) {
  Stream& entry = streams_[stream];
  entry.samples.insert(entry.samples.end(), interleaved.begin(),
                       interleaved.begin() + static_cast<std::ptrdiff_t>(interleaved.size() / channels * channels));
  if (entry.frames() > static_cast<size_t>(margin_) + largestBacklogFrames)
    entry.dropFrames(entry.frames() - static_cast<size_t>(margin_));
}

void ApplicationStreamMix::appendSilence(StreamID stream, int frames) {
  if (frames <= 0) return;
  const std::vector<float> silence(static_cast<size_t>(frames) * channels, 0.0f);
  append(stream, silence);
}

void ApplicationStreamMix::end(StreamID stream) {
  const auto found = streams_.find(stream);
  if (found != streams_.end()) found->second.ended = true;
}

void ApplicationStreamMix::clear() { streams_.clear(); }

void ApplicationStreamMix::mixInto(std::span<float> mix) {
  std::fill(mix.begin(), mix.end(), 0.0f);
  const size_t wanted = mix.size() / channels;
  for (auto it = streams_.begin(); it != streams_.end();) {
    Stream& stream = it->second;
    if (!stream.started) stream.started = stream.ended || stream.frames() >= static_cast<size_t>(margin_);
    if (stream.started) {
      const size_t taken = std::min(wanted, stream.frames());
      const float* from = stream.samples.data() + stream.read;
      for (size_t k = 0; k < taken * channels; ++k) mix[k] += from[k];
      stream.dropFrames(taken);
      if (taken < wanted && !stream.ended) {
        // Late frames of a live stream: it counts again once it has its margin.
        ++shortfalls_;
        stream.started = false;
      }
    }
    if (stream.ended && stream.frames() == 0) {
      it = streams_.erase(it);
    } else {
      ++it;
    }
  }
}

void ApplicationStreamMix::Stream::dropFrames(size_t count) {
  read += std::min(count, frames()) * channels;
  if (read >= compactionSamples && read * 2 >= samples.size()) {
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(read));
    read = 0;
  }
}
