#include "platform/sound/pulse/PulseSoundServerProbe.h"

#include "platform/sound/pulse/PulseMicrophoneDevices.h"
#include "platform/sound/pulse/PulseQuery.h"

#include <algorithm>
#include <chrono>
#include <utility>

PulseSoundServerProbe::PulseSoundServerProbe(QString server) : server_(std::move(server)) {}

VoiceInput PulseSoundServerProbe::voiceInput() {
  // Called on the main thread when permissions are re-read: keep it short.
  PulseQuery query(server_, std::chrono::milliseconds(250));
  if (!query.isConnected()) return VoiceInput::noServer;
  const auto inputs = pulseInputs(query);
  // A server that cannot list its inputs in time cannot record them either.
  if (!inputs) return VoiceInput::noServer;
  const bool hasMicrophone = std::ranges::any_of(*inputs, [](const AudioInputDevice& input) { return !input.isMonitor; });
  return hasMicrophone ? VoiceInput::available : VoiceInput::noMicrophone;
}
