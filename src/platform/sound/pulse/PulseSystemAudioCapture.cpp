/*
 * Every stream it creates records from the same PulseAudio server, the one named at construction;
 * the two handlers move into each stream.
 */
#include "platform/sound/pulse/PulseSystemAudioCapture.h"

#include "platform/sound/pulse/PulseSystemAudioStream.h"

#include <utility>

PulseSystemAudioCapture::PulseSystemAudioCapture(QString server) : server_(std::move(server)) {}

std::unique_ptr<SystemAudioStream> PulseSystemAudioCapture::createStream(BufferHandler onBuffer, StopHandler onStop) {
  return std::make_unique<PulseSystemAudioStream>(server_, std::move(onBuffer), std::move(onStop));
}
