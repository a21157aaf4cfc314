/*
 * Wraps a real server control so that the handler of each stream it records holds the delivering
 * thread up for holdUp every interval, while every other call goes straight to the real control.
 */
#include "sound/HeldUpSoundServerControl.h"

#include <thread>
#include <utility>

HeldUpSoundServerControl::HeldUpSoundServerControl(std::unique_ptr<SoundServerControl> real,
                                                   std::chrono::milliseconds holdUp,
                                                   std::chrono::milliseconds interval)
    : real_(std::move(real)), holdUp_(holdUp), interval_(interval) {}

SoundServerControl::Connector HeldUpSoundServerControl::connector(Connector real, std::chrono::milliseconds holdUp,
                                                                  std::chrono::milliseconds interval) {
  // A failed connection stays null, with whatever error the real connector set.
  return [real = std::move(real), holdUp, interval](QString& error) -> std::unique_ptr<SoundServerControl> {
    std::unique_ptr<SoundServerControl> control = real(error);
    if (!control) return nullptr;
    return std::make_unique<HeldUpSoundServerControl>(std::move(control), holdUp, interval);
  };
}

std::unique_ptr<ServerAudioStream> HeldUpSoundServerControl::recordSource(const QString& sourceName,
                                                                          const QString& streamName,
                                                                          BlockHandler onBlock, QString& error) {
  // Each stream keeps its own timer, captured by value into the mutable handler, so its first
  // hold-up comes one interval after recording was asked for.
  auto lastHoldUp = std::chrono::steady_clock::now();
  return real_->recordSource(
      sourceName, streamName,
      [this, onBlock = std::move(onBlock), lastHoldUp](std::span<const float> block) mutable {
        onBlock(block);
        const auto now = std::chrono::steady_clock::now();
        if (now - lastHoldUp < interval_) return;
        std::this_thread::sleep_for(holdUp_);
        // Timed from the end of the sleep: with an interval of 1000 ms and a hold-up of 400 ms,
        // hold-ups start at least 1400 ms apart.
        lastHoldUp = std::chrono::steady_clock::now();
      },
      error);
}
