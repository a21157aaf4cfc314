#include "platform/sound/PulseQuery.h"

#include <algorithm>

PulseQuery::PulseQuery(const QString& server, std::chrono::milliseconds budget)
    : deadline_(std::chrono::steady_clock::now() + budget), connection_(server) {
  // Whoever asks falls back to a fixed answer; the reason would go unused.
  QString error;
  connected_ = connection_.connect(budget, error);
}

bool PulseQuery::await(pa_operation* operation) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
  return connection_.await(operation, std::max(left, std::chrono::milliseconds(0)));
}
