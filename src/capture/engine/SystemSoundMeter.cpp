/*
 * Limits meter readings to one per 50 ms across every calling thread, and makes readings of its
 * own by running the mixer over a buffer that goes nowhere else.
 */
#include "capture/engine/SystemSoundMeter.h"

#include "audio/MicrophoneSource.h"
#include "audio/PCMAudioMixer.h"
#include "capture/engine/EngineOptions.h"
#include "core/MediaTime.h"

namespace {

constexpr double meterInterval = 0.05;

}  // namespace

SystemSoundMeter::SystemSoundMeter(EngineOptions& options, MicrophoneSource* microphone, Report report)
    : options_(options), microphone_(microphone), report_(std::move(report)) {}

void SystemSoundMeter::show(float level, const std::vector<double>& bars) {
  const double now = MediaTime::hostTimeNow().seconds();
  // A reading within 50 ms of the last one shown is dropped, not delayed.
  if (now - lastShownSeconds_.load() < meterInterval) return;
  lastShownSeconds_ = now;
  report_(level, bars);
}

void SystemSoundMeter::measure(const AudioSampleBuffer& buffer) {
  const EngineOptions::Values options = options_.snapshot();
  PCMAudioMixer::Inputs inputs;
  inputs.systemAudioEnabled = options.systemAudioEnabled;
  inputs.systemVolume = options.systemVolume;
  inputs.micRingBuffer = microphone_ ? &microphone_->ringBuffer() : nullptr;
  // The time passed is zero, since only the levels are used.
  const auto mixed = PCMAudioMixer::processAndMix(buffer, MediaTime::zero(), inputs);
  show(mixed.systemLevel, mixed.systemBars);
}

void SystemSoundMeter::showIdle() {
  const MeterReading idle = MeterReading::idle();
  // Goes past the 50 ms limit, so the idle reading is not dropped.
  report_(idle.level, idle.bars);
}
