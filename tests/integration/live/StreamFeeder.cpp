/*
 * Plays a list of FLV tags into a publishing client. start sends the metadata and the first video
 * and audio sequence headers on the caller's thread. It then starts run on a worker thread, which
 * paces the media tags against a steady clock scaled by the speed option. The frame counters and
 * last timestamp are atomics that other threads read, and stop sets the shared flag, then joins.
 */
#include "StreamFeeder.h"

#include "live/RTMPPublisherClient.h"

#include <chrono>

StreamFeeder::StreamFeeder(RTMPPublisherClient& client, std::vector<FlvTag> tags, Options options)
    : client_(client), tags_(std::move(tags)), options_(options) {}

StreamFeeder::~StreamFeeder() { stop(); }

void StreamFeeder::start() {
  client_.configureMetadata(options_.width, options_.height, options_.fps, options_.videoKbps);
  std::optional<QByteArray> avc;
  std::optional<QByteArray> aac;
  for (const FlvTag& tag : tags_) {
    if (tag.isVideo() && tag.isSequenceHeader() && !avc) avc = tag.payload;
    if (tag.isAudio() && tag.isSequenceHeader() && !aac) aac = tag.payload;
  }
  client_.updateSequenceHeaders(avc, aac);
  thread_ = std::thread([this] { run(); });
}

void StreamFeeder::stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

void StreamFeeder::run() {
  using Clock = std::chrono::steady_clock;
  const auto begin = Clock::now();
  // One round's length is the last tag's timestamp plus 33 ms. For a stream whose last tag is at
  // 3967 ms, round 1 starts at 4000 ms, so timestamps keep rising while looping.
  const uint32_t length = tags_.empty() ? 0 : tags_.back().timestampMs + 33;
  for (uint32_t round = 0; !stopping_; ++round) {
    for (const FlvTag& tag : tags_) {
      if (stopping_) break;
      if (!tag.isMedia()) continue;
      const uint32_t timestamp = tag.timestampMs + round * length;
      // Wall-clock time is the stream time divided by speed: at speed 6, a tag at 600 ms is due
      // 100 ms after begin.
      const auto due = begin + std::chrono::microseconds(static_cast<int64_t>(timestamp * 1000.0 / options_.speed));
      while (!stopping_ && Clock::now() < due) std::this_thread::sleep_until(std::min(due, Clock::now() + std::chrono::milliseconds(20)));
      if (stopping_) break;
      if (tag.isVideo()) {
        client_.sendVideoTag(tag.payload, timestamp, tag.isKeyFrame());
        ++videoFrames_;
        if (tag.isKeyFrame()) ++keyFrames_;
      } else {
        client_.sendAudioTag(tag.payload, timestamp);
        ++audioFrames_;
      }
      lastTimestamp_ = timestamp;
    }
    if (!options_.loop) break;
  }
  finished_ = true;
}
