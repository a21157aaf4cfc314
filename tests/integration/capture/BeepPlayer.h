#pragma once

#include "core/MediaTime.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

// Plays a beep into the default sink and learns when the sound server took
// its first sample. libpulse's latency figure is an estimate smoothed over
// past timing reports, and on a loaded machine it was once seconds off: the
// moment is read instead from a timing report asked for once the sample went
// in, the server's own clock and how far it has read the stream. The stream
// is fed silence all along, so the sink never idles.
class BeepPlayer {
 public:
  static constexpr double frequency = 1000;
  static constexpr double amplitude = 0.5;
  static constexpr double seconds = 0.3;

  BeepPlayer();
  ~BeepPlayer();

  BeepPlayer(const BeepPlayer&) = delete;
  BeepPlayer& operator=(const BeepPlayer&) = delete;

  bool isPlaying() const { return stream_ != nullptr; }
  // Starts a beep and returns once the server has taken its first sample:
  // that moment, on the capture's clock. None when the stream failed, or
  // ran dry between that sample and the report, which then cannot tell.
  std::optional<MediaTime> beep();

 private:
  // Where the stream stands in the server, as a timing report asked for now
  // tells; none when the stream failed.
  struct ServerPosition {
    int64_t readIndex = 0;  // bytes the server has taken
    int64_t takenSinceDry = 0;  // of them since the stream last ran dry
    bool playing = false;
    MediaTime at;  // when the server read them, on the capture's clock
  };
  std::optional<ServerPosition> askServer();
  // With the mainloop locked: the playback stream once it is ready; none
  // when the server refused it.
  pa_stream* openStream();
  void feed();
  // With the mainloop locked: waits until the server takes more, and says
  // how many bytes; none once the stream failed or the player goes.
  size_t waitForRoom();

  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  std::atomic<bool> running_{true};
  std::mutex mutex_;
  std::condition_variable written_;
  bool beepWanted_ = false;
  std::optional<int64_t> beepIndex_;  // the stream byte the beep begins at
  bool stopped_ = false;  // the feeder: no beep starts any more
  std::thread feeder_;
};
