#pragma once

#include <functional>

// One running instance of the program per user: a later launch hands over
// to the running one (asking it to come to the front) and ends.
class SingleInstance {
 public:
  enum class Role { running, handedOver };

  virtual ~SingleInstance() = default;

  // Becomes the running instance, or, when one already runs, asks it to come
  // to the front and answers handedOver.
  virtual Role claim() = 0;

  // On the main thread, each time a later launch asks to come to the front.
  std::function<void()> onActivationRequested;
};
