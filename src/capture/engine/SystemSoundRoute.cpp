/*
 * Owns the system sound stream and sends each block to one of three places by an atomic route:
 * nowhere, the meter alone, or the session. A lost stream is closed on the control queue, guarded
 * by a generation. A tap records an isolated application alongside, under the same lock that
 * guards the stream. At a stop, waitForSessionSound polls the latest session sound end that the
 * stream thread publishes.
 */
#include "capture/engine/SystemSoundRoute.h"

#include "audio/AudioIsolation.h"
#include "audio/PCMAudioMixer.h"
#include "capture/engine/SystemSoundMeter.h"
#include "core/SerialQueue.h"
#include "platform/display/ScreenCapture.h"
#include "platform/sound/SystemAudioCapture.h"

#include <QDebug>

#include <chrono>
#include <thread>

namespace {

// How long a stop waits for the system sound to reach the picture's end,
// and how close is close enough (a block of sound). The sound comes 0.1 s
// behind, and a loaded machine holds its client up by a few tenths more.
constexpr std::chrono::milliseconds soundCatchUpLimit(1000);
// Sound ending within 20 ms of the picture's end counts as caught up.
const MediaTime soundCatchUpTolerance(1, 50);
constexpr std::chrono::milliseconds soundCatchUpPoll(5);

// The smallest value, so any real end time replaces it in noteSessionSound.
constexpr int64_t nothingHeard = std::numeric_limits<int64_t>::min();

}  // namespace

SystemSoundRoute::SystemSoundRoute(ScreenCaptureService& screenCapture, SystemAudioCapture& capture,
                                   AudioIsolation* isolator, SerialQueue& controlQueue, Destinations destinations)
    : screenCapture_(screenCapture),
      capture_(capture),
      isolator_(isolator),
      controlQueue_(controlQueue),
      destinations_(std::move(destinations)) {
  if (isolator_) isolator_->setRecordingTapHost(this);
}

SystemSoundRoute::~SystemSoundRoute() {
  if (isolator_) isolator_->setRecordingTapHost(nullptr);
}

SystemSoundRoute::Start SystemSoundRoute::open(QString& error) {
  if (stream_) return Start::running;
  // The loss handler keeps this number, so a late loss of an old stream cannot close a newer one.
  const uint64_t generation = ++streamGeneration_;
  auto stream = capture_.createStream([this](const AudioSampleBuffer& buffer) { route(buffer); },
                                      [this, generation](const QString& reason) {
                                        // The picture goes on; the silence fill keeps the sound track.
                                        if (route_ == Route::session) destinations_.lostDuringSession(reason);
                                        // Closed on the control queue, not on the stream's own
                                        // thread.
                                        controlQueue_.async([this, generation] {
                                          if (streamGeneration_ == generation) close();
                                        });
                                      });
  if (!stream) return Start::failed;
  // serverSilent only when the start failed before reaching the sound server; the stream is not
  // kept either way.
  if (!stream->start(error)) return stream->reachedServer() ? Start::failed : Start::serverSilent;
  // Under the tap lock, a tap opened meanwhile either found no stream and is recorded here, or
  // comes after.
  std::lock_guard lock(tapLock_);
  stream_ = std::move(stream);
  QString tapError;
  // The system audio goes on without the isolated application.
  if (tap_ && !recordTap(tapError)) qWarning().noquote() << "Audio isolation:" << tapError;
  return Start::running;
}

void SystemSoundRoute::close() {
  // The route goes off before the stream stops, so blocks still arriving are ignored.
  route_ = Route::off;
  std::lock_guard lock(tapLock_);
  if (stream_) stream_->stop();
  stream_.reset();
}

bool SystemSoundRoute::openTap(const QString& source, const QString& streamName, BlockHandler onBlock,
                               QString& error) {
  std::lock_guard lock(tapLock_);
  tap_ = Tap{source, streamName, std::move(onBlock)};
  // Without a stream the tap is only remembered and open records it later.
  return !stream_ || recordTap(error);
}

void SystemSoundRoute::closeTap() {
  std::lock_guard lock(tapLock_);
  tap_.reset();
  if (stream_) stream_->stopRecordingAlongside();
}

bool SystemSoundRoute::isTapReady() const {
  std::lock_guard lock(tapLock_);
  return !stream_ || stream_->alongsideHasFlowed();
}

bool SystemSoundRoute::recordTap(QString& error) {
  return stream_->recordAlongside(tap_->source, tap_->streamName, tap_->onBlock, error);
}

void SystemSoundRoute::startIdleMonitor(bool forceRestart) {
  // A forced restart closes the stream whatever its route.
  if (forceRestart) close();
  if (route_ == Route::meter) return;
  // Without a display to capture there is no permission to listen either.
  QString error;
  const auto content = screenCapture_.shareableContent(error);
  if (!content || content->displays.empty()) return;
  if (open(error) == Start::running) route_ = Route::meter;
}

void SystemSoundRoute::feedSession() {
  // Reset so that the stop's wait sees only this session's sound.
  sessionSoundUntilNs_ = nothingHeard;
  route_ = Route::session;
}

void SystemSoundRoute::stopFeedingSession() {
  if (route_ == Route::session) route_ = Route::off;
}

void SystemSoundRoute::waitForSessionSound(MediaTime pictureEnd) {
  if (route_ != Route::session) return;
  const auto deadline = std::chrono::steady_clock::now() + soundCatchUpLimit;
  // E.g. a picture end at 10 s waits for sound reaching 9.98 s, 9 980 000 000 ns.
  const int64_t wantedNs = (pictureEnd - soundCatchUpTolerance).convertedTo(1'000'000'000).value();
  while (std::chrono::steady_clock::now() < deadline) {
    const int64_t heard = sessionSoundUntilNs_.load();
    // Nothing heard at all: the silence filler ends the track.
    if (heard == nothingHeard || heard >= wantedNs) return;
    std::this_thread::sleep_for(soundCatchUpPoll);
  }
}

std::optional<MediaTime> SystemSoundRoute::sessionSoundUntil() const {
  const int64_t heard = sessionSoundUntilNs_.load();
  if (heard == nothingHeard) return std::nullopt;
  return MediaTime(heard, 1'000'000'000);
}

// The isolated application joins the system audio here, at the pace the
// sound server delivers it, whatever holds up the writer queue.
void SystemSoundRoute::route(const AudioSampleBuffer& received) {
  // Read once, so each block goes to one destination even if the route changes meanwhile.
  const Route route = route_.load();
  if (route == Route::off) return;
  std::optional<AudioSampleBuffer> isolated;
  if (isolator_ && isolator_->isActive()) {
    isolated = PCMAudioMixer::withIsolated(received, isolator_->recordingBridge());
  }
  const AudioSampleBuffer& buffer = isolated ? *isolated : received;
  switch (route) {
    case Route::off: return;
    case Route::meter: destinations_.meter.measure(buffer); return;
    case Route::session:
      noteSessionSound(buffer);
      destinations_.session(isolated ? std::move(*isolated) : received);
      return;
  }
}

void SystemSoundRoute::noteSessionSound(const AudioSampleBuffer& buffer) {
  // Such blocks give no end and leave the mark as it is.
  if (!buffer.presentationTime.isValid() || buffer.frameCount <= 0 || buffer.format.sampleRate <= 0) return;
  const MediaTime end =
      buffer.presentationTime + MediaTime(buffer.frameCount, static_cast<int32_t>(buffer.format.sampleRate));
  const int64_t endNs = end.convertedTo(1'000'000'000).value();
  int64_t seen = sessionSoundUntilNs_.load();
  // Raises the mark only: a failed exchange reloads seen, and the loop ends once another thread
  // published a later end.
  while (endNs > seen && !sessionSoundUntilNs_.compare_exchange_weak(seen, endNs)) {
  }
}
