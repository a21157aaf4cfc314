#pragma once

#include "capture/engine/VisualOptions.h"

#include <QRectF>
#include <QString>

#include <mutex>
#include <optional>

// The options that the main thread sets and every queue reads. Each reader
// takes a copy; the lock is held only to copy or assign.
class EngineOptions {
 public:
  struct Values {
    bool systemAudioEnabled = true;
    bool micEnabled = false;
    float systemVolume = 1.0f;
    float micVolume = 1.15f;
    std::optional<QString> selectedMicDeviceID;
    VisualOptions visual;
    // The recorded window's frame, which window-mode drawings follow; the
    // control queue sets it too, when it finds the window.
    QRectF activeWindowFrame;
  };

  Values snapshot() const {
    std::lock_guard lock(lock_);
    return values_;
  }

  // Runs `edit` on the options under the lock and gives what it gives;
  // it only reads and assigns them.
  template <typename Edit>
  auto change(Edit&& edit) {
    std::lock_guard lock(lock_);
    return edit(values_);
  }

 private:
  mutable std::mutex lock_;
  Values values_;  // any thread, under lock_
};
