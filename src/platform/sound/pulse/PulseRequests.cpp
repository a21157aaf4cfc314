/*
 * Fixes one deadline at construction, so every request made through this object shares the same
 * budget.
 */
#include "platform/sound/pulse/PulseRequests.h"

#include <algorithm>

PulseRequests::PulseRequests(PulseConnection& connection, std::chrono::milliseconds budget)
    : connection_(connection), deadline_(std::chrono::steady_clock::now() + budget) {}

bool PulseRequests::await(pa_operation* operation) {
  // Once the deadline has passed, await gets zero rather than a negative wait.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
  return connection_.await(operation, std::max(left, std::chrono::milliseconds(0)));
}
