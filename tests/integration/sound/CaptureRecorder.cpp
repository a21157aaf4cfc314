/*
 * Collects buffers and stop reasons from a capture stream's handlers behind one mutex and wakes
 * waiters through a condition variable on every change. The handlers capture this, so the recorder
 * must outlive the stream that calls them.
 */
#include "CaptureRecorder.h"

SystemAudioCapture::BufferHandler CaptureRecorder::bufferHandler() {
  return [this](const AudioSampleBuffer& buffer) {
    {
      std::lock_guard lock(mutex_);
      // Arrival is stamped inside the handler, on the capture thread, as each buffer comes in.
      buffers_.push_back({buffer, MediaTime::hostTimeNow()});
    }
    // Notifies after the lock is released, so a woken waiter can take the mutex at once.
    changed_.notify_all();
  };
}

SystemAudioCapture::StopHandler CaptureRecorder::stopHandler() {
  return [this](const QString& reason) {
    {
      std::lock_guard lock(mutex_);
      stopReasons_.append(reason);
    }
    changed_.notify_all();
  };
}

bool CaptureRecorder::waitUntil(std::chrono::milliseconds limit, const Condition& condition) {
  std::unique_lock lock(mutex_);
  // The condition runs under the lock, once on entry and then on every wake; at the timeout the
  // result is its last value.
  return changed_.wait_for(lock, limit, [&] { return condition(buffers_, stopReasons_); });
}

std::vector<CaptureRecorder::Received> CaptureRecorder::buffers() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, so callers can read it while capture keeps appending.
  return buffers_;
}

QStringList CaptureRecorder::stopReasons() const {
  std::lock_guard lock(mutex_);
  return stopReasons_;
}
