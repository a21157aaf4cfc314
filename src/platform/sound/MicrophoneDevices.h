#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class SerialQueue;

// One input of the sound server: a microphone, a line input, or the monitor
// of an output.
struct AudioInputDevice {
  QString id;              // the server's name for it, stable while it is plugged
  QString name;            // what the user sees
  bool isMonitor = false;  // replays what an output plays: no microphone

  bool operator==(const AudioInputDevice&) const = default;
};

struct AudioInputList {
  std::vector<AudioInputDevice> devices;  // in the server's order
  std::optional<QString> defaultID;       // the server's default input
};

// A capture of one input as 48 kHz mono float.
class MicrophoneStream {
 public:
  // Destroying a stream stops it.
  virtual ~MicrophoneStream() = default;
  // Begins delivering samples; false with a reason when the input cannot be
  // recorded. Once per stream.
  virtual bool start(QString& error) = 0;
  // Stops and waits until no block is delivered any more: no handler runs
  // once it returns.
  virtual void stop() = 0;
};

// The sound server's inputs, and captures of them.
class MicrophoneDevices {
 public:
  // One block of 48 kHz mono float samples.
  using SampleHandler = std::function<void(std::span<const float> samples)>;

  virtual ~MicrophoneDevices() = default;
  // Every input of the server; empty when there is no server.
  virtual AudioInputList inputs() = 0;
  // A capture of the input with that id, delivering its blocks on `queue`.
  // The capture stays on that input; it never follows the server's default.
  virtual std::unique_ptr<MicrophoneStream> createStream(const QString& deviceID, SerialQueue& queue,
                                                         SampleHandler onSamples) = 0;
};
