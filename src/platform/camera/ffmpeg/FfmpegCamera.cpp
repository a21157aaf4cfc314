/*
 * Runs one FFmpeg input on a reader thread per start(). start() opens the source that a subclass
 * names, the thread hands each picture to the receiver, and stop() joins the thread. The mutex
 * orders start and stop, while the two atomics are shared with the reader.
 */
#include "platform/camera/ffmpeg/FfmpegCamera.h"

#include <chrono>

namespace {

// How long a non-blocking device that has no picture yet is left alone:
// well under a frame at 30 frames per second.
constexpr std::chrono::milliseconds idlePause{5};

}  // namespace

FfmpegCamera::~FfmpegCamera() { stop(); }

bool FfmpegCamera::start(const std::optional<std::string>& deviceID, std::weak_ptr<CameraFrameReceiver> receiver) {
  std::lock_guard lock(control_);
  // A second start first ends the previous reader, so at most one thread reads.
  stopLocked();
  const auto source = sourceFor(deviceID);
  if (!source) return false;
  auto input = FfmpegCameraInput::open(*source);
  if (!input) return false;
  running_ = true;
  reader_ = std::thread(&FfmpegCamera::deliver, this, std::move(input), std::move(receiver));
  return true;
}

void FfmpegCamera::stop() {
  std::lock_guard lock(control_);
  stopLocked();
}

bool FfmpegCamera::isRunning() const { return running_; }

void FfmpegCamera::stopLocked() {
  if (!reader_.joinable()) return;
  // The reader checks this flag only between reads, so the join waits until the current read
  // returns.
  stopping_ = true;
  reader_.join();
  stopping_ = false;
  running_ = false;
}

void FfmpegCamera::deliver(std::unique_ptr<FfmpegCameraInput> input, std::weak_ptr<CameraFrameReceiver> receiver) {
  QImage picture;
  while (!stopping_) {
    switch (input->read(picture)) {
      case FfmpegCameraInput::Read::picture:
        if (const auto target = receiver.lock()) target->cameraDidOutput(picture);
        break;
      case FfmpegCameraInput::Read::later:
        std::this_thread::sleep_for(idlePause);
        break;
      case FfmpegCameraInput::Read::ended:
        // The device ended on its own: isRunning turns false, and the thread stays joinable until
        // the next stop or start.
        running_ = false;
        return;
    }
  }
}
