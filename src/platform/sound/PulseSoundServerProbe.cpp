#include "platform/sound/PulseSoundServerProbe.h"

#include "platform/sound/PulseQuery.h"

#include <chrono>
#include <utility>

PulseSoundServerProbe::PulseSoundServerProbe(QString server) : server_(std::move(server)) {}

bool PulseSoundServerProbe::answers() {
  // Called on the main thread when permissions are re-read: keep it short.
  return PulseQuery(server_, std::chrono::milliseconds(250)).isConnected();
}
