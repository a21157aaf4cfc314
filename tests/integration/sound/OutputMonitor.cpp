/*
 * Records a sink's monitor on its own connection and keeps the left channel under a mutex, since
 * the stream's thread appends while the test's thread reads.
 */
#include "OutputMonitor.h"

#include "platform/sound/pulse/PulseSoundServerControl.h"

OutputMonitor::OutputMonitor(const QString& server, const QString& sink) {
  QString error;
  server_ = PulseSoundServerControl::connector(server)(error);
  // Without a connection no stream starts, and isRecording() stays false.
  if (!server_) return;
  stream_ = server_->recordSource(
      sink + QStringLiteral(".monitor"), QStringLiteral("test output monitor"),
      [this](std::span<const float> block) {
        std::lock_guard lock(mutex_);
        // Interleaved stereo: the even indices are the left channel, and a trailing odd sample is
        // dropped.
        for (size_t i = 0; i + 1 < block.size(); i += 2) left_.push_back(block[i]);
      },
      error);
}

OutputMonitor::~OutputMonitor() {
  stream_.reset();
  server_.reset();
}

size_t OutputMonitor::frames() const {
  std::lock_guard lock(mutex_);
  return left_.size();
}

std::vector<float> OutputMonitor::leftChannel(size_t fromFrame) const {
  std::lock_guard lock(mutex_);
  fromFrame = std::min(fromFrame, left_.size());
  return {left_.begin() + static_cast<std::ptrdiff_t>(fromFrame), left_.end()};
}
