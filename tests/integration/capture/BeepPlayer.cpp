/*
 * Plays a sine beep through a libpulse playback stream and reports when the sound server read the
 * beep's first byte, on the capture clock. The constructor starts a threaded mainloop and context,
 * opens the stream with the mainloop locked, and then starts a feeder thread that writes silence
 * without pause. When beep() sets beepWanted_, the feeder writes the beep samples instead, records
 * the stream byte where they begin in beepIndex_, and notifies written_. beep() then asks for
 * timing reports through askServer until the server's read index has passed that byte, and turns
 * the bytes read since then into time. mutex_ guards beepWanted_, beepIndex_ and stopped_, every
 * libpulse call runs with the mainloop lock held, and the callbacks only signal the mainloop.
 */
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
constexpr int64_t frameBytes = channels * sizeof(float);
// sampleRate / 200 is 240 frames, and at 8 bytes a frame that makes 1920 bytes.
constexpr size_t chunkBytes = sampleRate / 200 * frameBytes;  // at most 5 ms per write
// Enough that a loaded machine holding the feeder up does not let the stream
// run dry, which would leave a beep's moment unknown; how long the beep
// waits in it does not matter.
constexpr uint32_t bufferedBytes = sampleRate / 10 * frameBytes;
// Bounds two waits: the feeder placing the beep, and the server reading up to it.
constexpr std::chrono::seconds answerLimit(2);
constexpr std::chrono::milliseconds askAgainAfter(2);

std::vector<float> beepSamples() {
  // 0.3 s at 48000 Hz gives 14400 frames, stored interleaved with both channels equal.
  const int frames = static_cast<int>(BeepPlayer::seconds * sampleRate);
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    // Phase comes from the frame index, so the beep's first sample is zero.
    const double phase = 2 * std::numbers::pi * BeepPlayer::frequency * i / sampleRate;
    samples[2 * i] = samples[2 * i + 1] = static_cast<float>(BeepPlayer::amplitude * std::sin(phase));
  }
  return samples;
}

// libpulse's callbacks only wake whoever waits on the mainloop, which then
// looks for itself what changed.
void wake(void* mainloop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(mainloop), 0); }
void contextChanged(pa_context*, void* mainloop) { wake(mainloop); }
void streamChanged(pa_stream*, void* mainloop) { wake(mainloop); }
void roomCame(pa_stream*, size_t, void* mainloop) { wake(mainloop); }
void timingCame(pa_stream*, int, void* mainloop) { wake(mainloop); }

// The server stamps its timing reports with the wall clock.
MediaTime onCaptureClock(const timeval& wall) {
  timeval now{};
  pa_gettimeofday(&now);
  // Age of the report in microseconds, for example a stamp at 10.05 s read at 10.20 s gives
  // 150000, which is then taken off hostTimeNow.
  const int64_t ageUsec = (now.tv_sec - wall.tv_sec) * 1'000'000 + (now.tv_usec - wall.tv_usec);
  return MediaTime::hostTimeNow() - MediaTime(ageUsec, 1'000'000);
}

}  // namespace

// Each early return leaves stream_ null, so isPlaying() is false and beep() returns none; the
// destructor frees whatever was created.
BeepPlayer::BeepPlayer() : mainloop_(pa_threaded_mainloop_new()) {
  if (!mainloop_) return;
  context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "recording test");
  if (!context_) return;
  pa_context_set_state_callback(context_, contextChanged, mainloop_);
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0 ||
      pa_threaded_mainloop_start(mainloop_) < 0) {
    return;
  }
  // openStream waits with pa_threaded_mainloop_wait, which needs the lock held.
  pa_threaded_mainloop_lock(mainloop_);
  stream_ = openStream();
  pa_threaded_mainloop_unlock(mainloop_);
  // The feeder starts only when the stream reached READY.
  if (stream_) feeder_ = std::thread([this] { feed(); });
}

pa_stream* BeepPlayer::openStream() {
  pa_context_state_t state;
  // Ends at READY or at any failed or terminated state, which openStream then treats as no stream.
  while (PA_CONTEXT_IS_GOOD(state = pa_context_get_state(context_)) && state != PA_CONTEXT_READY)
    pa_threaded_mainloop_wait(mainloop_);
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, sampleRate, channels};
  pa_stream* stream = state == PA_CONTEXT_READY ? pa_stream_new(context_, "beep", &spec, nullptr) : nullptr;
  if (!stream) return nullptr;
  pa_stream_set_state_callback(stream, streamChanged, mainloop_);
  pa_stream_set_write_callback(stream, roomCame, mainloop_);
  pa_buffer_attr buffer{};
  // -1 leaves each field to the server except tlength, which is 100 ms: 4800 frames, or 38400
  // bytes.
  buffer.maxlength = static_cast<uint32_t>(-1);
  buffer.tlength = bufferedBytes;
  buffer.prebuf = static_cast<uint32_t>(-1);
  buffer.minreq = static_cast<uint32_t>(-1);
  buffer.fragsize = static_cast<uint32_t>(-1);
  if (pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_NOFLAGS, nullptr, nullptr) == 0) {
    pa_stream_state_t streamState;
    while (PA_STREAM_IS_GOOD(streamState = pa_stream_get_state(stream)) && streamState != PA_STREAM_READY)
      pa_threaded_mainloop_wait(mainloop_);
    if (streamState == PA_STREAM_READY) return stream;
  }
  pa_stream_unref(stream);
  return nullptr;
}

BeepPlayer::~BeepPlayer() {
  if (mainloop_) {
    pa_threaded_mainloop_lock(mainloop_);
    // Cleared under the lock and followed by a signal, so the feeder's waitForRoom wakes, returns
    // 0 and ends the feed loop; the feeder is joined before the stream it writes to is
    // disconnected.
    running_ = false;
    wake(mainloop_);
    pa_threaded_mainloop_unlock(mainloop_);
  }
  if (feeder_.joinable()) feeder_.join();
  if (stream_) {
    pa_threaded_mainloop_lock(mainloop_);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    pa_threaded_mainloop_unlock(mainloop_);
  }
  // The mainloop thread stops before the context is disconnected and freed, so no callback runs
  // during teardown.
  if (mainloop_) pa_threaded_mainloop_stop(mainloop_);
  if (context_) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  if (mainloop_) pa_threaded_mainloop_free(mainloop_);
}

std::optional<MediaTime> BeepPlayer::beep() {
  if (!stream_) return std::nullopt;
  int64_t beginsAt = 0;
  {
    std::unique_lock lock(mutex_);
    beepWanted_ = true;
    beepIndex_.reset();  // an earlier beep's
    // Waits up to 2 s for the feeder to write the beep's first chunk, or to stop.
    written_.wait_for(lock, answerLimit, [this] { return beepIndex_ || stopped_; });
    if (!beepIndex_) return std::nullopt;
    beginsAt = *beepIndex_;
  }
  const auto deadline = std::chrono::steady_clock::now() + answerLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::optional<ServerPosition> position = askServer();
    if (!position) return std::nullopt;
    // Bytes the server read past the beep's start: with beginsAt 96000 and readIndex 97920, that
    // is 1920 bytes, or 240 frames, so the first sample was read 5 ms before position->at.
    const int64_t takenAfter = position->readIndex - beginsAt;
    if (takenAfter > 0) {
      // Bytes tell time only while the server read them without a pause.
      if (!position->playing || position->takenSinceDry < takenAfter) return std::nullopt;
      return position->at - MediaTime(takenAfter / frameBytes, sampleRate);
    }
    std::this_thread::sleep_for(askAgainAfter);
  }
  return std::nullopt;
}

std::optional<BeepPlayer::ServerPosition> BeepPlayer::askServer() {
  std::optional<ServerPosition> position;
  pa_threaded_mainloop_lock(mainloop_);
  // timingCame signals the mainloop, and the loop below sleeps until the operation leaves RUNNING.
  pa_operation* asking = pa_stream_update_timing_info(stream_, timingCame, mainloop_);
  if (asking) {
    while (pa_operation_get_state(asking) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(mainloop_);
    pa_operation_unref(asking);
    const pa_timing_info* timing =
        pa_stream_get_state(stream_) == PA_STREAM_READY ? pa_stream_get_timing_info(stream_) : nullptr;
    // A report with a corrupt read index cannot place the beep, so it yields none.
    if (timing && !timing->read_index_corrupt) {
      position = ServerPosition{timing->read_index, timing->since_underrun, timing->playing != 0,
                                onCaptureClock(timing->timestamp)};
    }
  }
  pa_threaded_mainloop_unlock(mainloop_);
  return position;
}

size_t BeepPlayer::waitForRoom() {
  for (;;) {
    // running_ is checked each time the mainloop wakes, so the destructor's signal ends the wait.
    if (!running_ || pa_stream_get_state(stream_) != PA_STREAM_READY) return 0;
    const size_t room = pa_stream_writable_size(stream_);
    // (size_t)-1 is libpulse's error value.
    if (room == static_cast<size_t>(-1)) return 0;
    // Rounded down to whole frames: 1925 bytes of room becomes 1920.
    if (room >= frameBytes) return room / frameBytes * frameBytes;
    // The wait releases the mainloop lock, which lets askServer and the callbacks run in the
    // meantime.
    pa_threaded_mainloop_wait(mainloop_);
  }
}

// Writes wait while the server holds its 100 ms, so this loop keeps pace
// with the sink.
void BeepPlayer::feed() {
  // 1920 bytes hold 480 floats, one 5 ms chunk.
  const std::vector<float> silence(chunkBytes / sizeof(float), 0.0f);
  const std::vector<float> beep = beepSamples();
  size_t beepAt = beep.size();  // past the end: not beeping
  int64_t written = 0;
  pa_threaded_mainloop_lock(mainloop_);
  // The loop ends when waitForRoom returns 0.
  while (const size_t room = waitForRoom()) {
    bool starts = false;
    {
      std::lock_guard lock(mutex_);
      // The exchange lets one request start exactly one beep; a request during a beep restarts it
      // at sample 0.
      starts = std::exchange(beepWanted_, false);
    }
    if (starts) beepAt = 0;
    const float* chunk = silence.data();
    // Counted in floats; room holds whole frames, so count stays even and every chunk holds whole
    // stereo frames.
    size_t count = std::min(silence.size(), room / sizeof(float));
    if (beepAt < beep.size()) {
      chunk = beep.data() + beepAt;
      // The beep's last chunk may be shorter; after it, beepAt is at the end and silence resumes.
      count = std::min(count, beep.size() - beepAt);
      beepAt += count;
    }
    const size_t bytes = count * sizeof(float);
    // A failed write ends feeding, and stopped_ below releases any waiting beep().
    if (pa_stream_write(stream_, chunk, bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) break;
    if (starts) {
      std::lock_guard lock(mutex_);
      // written still counts the bytes before this chunk, which makes it the stream offset of the
      // beep's first sample; it is published only after the write succeeded.
      beepIndex_ = written;
      written_.notify_all();
    }
    written += static_cast<int64_t>(bytes);
  }
  pa_threaded_mainloop_unlock(mainloop_);
  std::lock_guard lock(mutex_);
  // Lets beep() stop waiting at once rather than after its time limit.
  stopped_ = true;
  written_.notify_all();
}
