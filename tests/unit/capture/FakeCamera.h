/*
 * A Camera whose state lives in a shared State object, so a test can still drive and inspect it
 * after the owner destroys the camera. start stores the frame receiver as a weak pointer, and
 * deliver hands test frames to it while it is alive. A test can set holdNextStop so that stop
 * blocks inside itself. waitUntilStopHeld and releaseStop then synchronise with that stop through
 * the mutex and the condition variable.
 */
#pragma once

#include "platform/camera/Camera.h"

#include <condition_variable>
#include <memory>
#include <mutex>

// A camera whose frames the test hands in, and whose calls it can watch and
// hold up. The state outlives the camera, which its owner may destroy.
class FakeCamera final : public Camera {
 public:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool available = true;
    bool running = false;
    int starts = 0;
    std::weak_ptr<CameraFrameReceiver> receiver;
    // The next stop() waits inside until released.
    bool holdNextStop = false;
    bool stopHeld = false;
    bool stopReleased = false;

    void deliver(const QImage& frame) {
      std::shared_ptr<CameraFrameReceiver> target;
      {
        std::lock_guard lock(mutex);
        // The receiver is locked under the mutex but called outside it. A receiver that calls back
        // into isRunning or stop therefore does not deadlock, and an expired receiver just drops
        // the frame.
        target = receiver.lock();
      }
      if (target) target->cameraDidOutput(frame);
    }
    bool receiverGone() {
      std::lock_guard lock(mutex);
      return receiver.expired();
    }
    void waitUntilStopHeld() {
      std::unique_lock lock(mutex);
      changed.wait(lock, [this] { return stopHeld; });
    }
    void releaseStop() {
      std::lock_guard lock(mutex);
      stopReleased = true;
      changed.notify_all();
    }
  };

  explicit FakeCamera(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::vector<CameraDevice> captureDevices() override {
    std::lock_guard lock(state_->mutex);
    // An unavailable camera lists no devices and refuses start without counting it.
    if (!state_->available) return {};
    return {{"fake0", "Fake camera"}};
  }
  bool start(const std::optional<std::string>&, std::weak_ptr<CameraFrameReceiver> receiver) override {
    std::lock_guard lock(state_->mutex);
    if (!state_->available) return false;
    ++state_->starts;
    state_->running = true;
    state_->receiver = std::move(receiver);
    return true;
  }
  void stop() override {
    std::unique_lock lock(state_->mutex);
    if (state_->holdNextStop) {
      // Cleared so that only one stop is held.
      state_->holdNextStop = false;
      state_->stopHeld = true;
      state_->changed.notify_all();
      // The wait releases the mutex, so releaseStop can take it and wake this stop.
      state_->changed.wait(lock, [this] { return state_->stopReleased; });
    }
    state_->running = false;
  }
  bool isRunning() const override {
    std::lock_guard lock(state_->mutex);
    return state_->running;
  }
  bool canAccess() override {
    std::lock_guard lock(state_->mutex);
    return state_->available;
  }

 private:
  std::shared_ptr<State> state_;
};
