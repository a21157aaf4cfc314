/*
 * Renders a sine tone into a temporary file as interleaved stereo 32-bit floats at construction,
 * then plays that file through a pacat child process given the same raw format, rate and channel
 * count. The destructor kills the child if it still runs, so a test that ends early leaves no
 * player behind.
 */
#include "TonePlayer.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int sampleRate = 48'000;

}  // namespace

TonePlayer::TonePlayer(double frequency, double amplitude, double seconds) {
  // The tone's length in frames; 0.5 seconds gives 24000 frames, 48000 floats and 192000 bytes.
  const int frames = static_cast<int>(seconds * sampleRate);
  std::vector<float> interleaved(2 * static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const auto value = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / sampleRate));
    // Left and right carry the same sample.
    interleaved[2 * i] = interleaved[2 * i + 1] = value;
  }
  if (samples_.open()) {
    samples_.write(reinterpret_cast<const char*>(interleaved.data()),
                   static_cast<qint64>(interleaved.size() * sizeof(float)));
    // Flushed so that pacat, which opens the file by name, reads every byte written here.
    samples_.flush();
  }
}

TonePlayer::~TonePlayer() {
  if (pacat_.state() == QProcess::NotRunning) return;
  pacat_.kill();
  pacat_.waitForFinished();
}

bool TonePlayer::play(const QString& server, const QString& sink) {
  QStringList arguments{QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("--format=float32le"),
                        QStringLiteral("--rate=%1").arg(sampleRate), QStringLiteral("--channels=2")};
  if (!server.isEmpty()) arguments << QStringLiteral("--server=%1").arg(server);
  if (!sink.isEmpty()) arguments << QStringLiteral("--device=%1").arg(sink);
  arguments << samples_.fileName();
  pacat_.setProcessChannelMode(QProcess::ForwardedChannels);
  pacat_.start(QStringLiteral("pacat"), arguments);
  // True once pacat has started, not once playback is done.
  return pacat_.waitForStarted();
}
