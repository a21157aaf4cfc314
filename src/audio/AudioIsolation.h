#pragma once

#include "platform/sound/SoundServerControl.h"

#include <QString>

#include <cstdint>
#include <optional>

class ClockBridge;

// Given by whoever reads the recording bridge: it records the private
// output for the bridge over the server connection it reads the system
// audio from, so that the two come in the order the server sent them. On
// two connections a loaded machine holds up either alone for longer than
// the bridge holds.
class IsolationTapHost {
 public:
  using BlockHandler = SoundServerControl::BlockHandler;

  virtual ~IsolationTapHost() = default;
  // Records `source` into `onBlock` from now on, until closeTap(), also over
  // the host's later connections; while it reads no system audio, from when
  // it starts to. False with the reason when the source cannot be recorded.
  virtual bool openTap(const QString& source, const QString& streamName, BlockHandler onBlock, QString& error) = 0;
  virtual void closeTap() = 0;
  // Sound came through the tap, or the host reads no system audio now: the
  // application may move onto the private output without losing its start.
  virtual bool isTapReady() const = 0;
};

// Records one application at full level while the user hears it at the
// listening volume. The recording mix reads the bridge while active, once
// for every block of system audio, which sets the pace.
class AudioIsolation {
 public:
  // Isolation is wanted only below this listening volume: at or above it the
  // speakers play the application at (almost) full level anyway.
  static constexpr float listenVolumeThreshold = 0.995f;

  virtual ~AudioIsolation() = default;

  // Decides whether to isolate the application of the recorded window.
  virtual void updateConfiguration(std::optional<int32_t> ownerPID, const std::optional<QString>& applicationId,
                                   float listenVolume, bool systemAudioEnabled) = 0;
  virtual void stop() = 0;
  // Readable from the writer queue without waiting.
  virtual bool isActive() const = 0;
  virtual ClockBridge& recordingBridge() = 0;
  // The bridge is fed through the host's tap from now on, or, with none,
  // through the isolator's own. Returns once the isolator no longer uses a
  // host it had; taking one on when none is set does not wait.
  virtual void setRecordingTapHost(IsolationTapHost* host) = 0;
};
