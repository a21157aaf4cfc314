#pragma once

#include <chrono>
#include <functional>

// Runs the main event loop until `done` holds; false when `limit` passed
// first. The limit only keeps a broken component from hanging the run.
bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(3));

// Runs the main event loop for `duration`, so posted work, timers and
// recordings go on meanwhile.
void spinFor(std::chrono::milliseconds duration);
