#pragma once

#include "audio/AudioIsolation.h"
#include "core/MediaTime.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

class ScreenCaptureService;
class SerialQueue;
class SystemAudioCapture;
class SystemAudioStream;
class SystemSoundMeter;
struct AudioSampleBuffer;

// The system's sound comes from one record stream that the idle monitor
// opens and a session takes over: a newly opened stream on an idle output
// can stay silent for a second or two, which a recording must not lose.
// Each block is routed where it comes, on the sound client's thread: to the
// meter alone between sessions, into the session during one, with the
// isolated application's sound joined in. The isolator's tap for that sound
// is recorded over the same stream, whichever stream runs.
class SystemSoundRoute : private IsolationTapHost {
 public:
  struct Destinations {
    SystemSoundMeter& meter;
    // The session's sound; the stream reuses its buffer, so this takes a copy.
    std::function<void(AudioSampleBuffer)> session;
    // The stream stopped by itself while it fed the session.
    std::function<void(const QString& reason)> lostDuringSession;
  };

  SystemSoundRoute(ScreenCaptureService& screenCapture, SystemAudioCapture& capture, AudioIsolation* isolator,
                   SerialQueue& controlQueue, Destinations destinations);
  ~SystemSoundRoute() override;

  // On the control queue, so that two requests never overlap and at most
  // one stream runs.
  enum class Start { running, serverSilent, failed };
  Start open(QString& error);
  void close();
  // The idle monitor: the stream feeds the meter alone. It hears the whole
  // output, whatever the capture target.
  void startIdleMonitor(bool forceRestart);
  // The open stream feeds the session, or stops feeding it.
  void feedSession();
  void stopFeedingSession();
  // The system sound is stamped a margin behind the moment it is read (the
  // mix waits for every application's frames): at the stop the sound of
  // the picture's last tenth of a second is still to come. Waits for it, a
  // short while at most, so that both tracks end together.
  void waitForSessionSound(MediaTime pictureEnd);

  // From any thread.
  bool hearsSystemAudio() const { return route_.load() != Route::off; }
  // The end of the latest sound fed into the session; none yet.
  std::optional<MediaTime> sessionSoundUntil() const;

 private:
  // Where the system's sound goes: nowhere, to the meter alone (the idle
  // monitor), or into the session.
  enum class Route { off, meter, session };

  // On the sound client's thread, for every block.
  void route(const AudioSampleBuffer& buffer);
  void noteSessionSound(const AudioSampleBuffer& buffer);

  // The isolator's tap, on its control queue.
  bool openTap(const QString& source, const QString& streamName, BlockHandler onBlock, QString& error) override;
  void closeTap() override;
  bool isTapReady() const override;
  // With tapLock_ held, a stream and a wanted tap: records it over the stream.
  bool recordTap(QString& error);

  ScreenCaptureService& screenCapture_;
  SystemAudioCapture& capture_;
  AudioIsolation* const isolator_;
  SerialQueue& controlQueue_;
  const Destinations destinations_;

  // Set and reset on the control queue, under tapLock_, which the
  // isolator's calls also take.
  mutable std::mutex tapLock_;
  std::unique_ptr<SystemAudioStream> stream_;
  struct Tap {
    QString source;
    QString streamName;
    BlockHandler onBlock;
  };
  std::optional<Tap> tap_;  // wanted by the isolator
  // Any thread.
  std::atomic<Route> route_{Route::off};
  // In nanoseconds of capture time; none yet at the lowest value.
  std::atomic<int64_t> sessionSoundUntilNs_{std::numeric_limits<int64_t>::min()};
  // Which stream a late report of a stop is about.
  std::atomic<uint64_t> streamGeneration_{0};
};
