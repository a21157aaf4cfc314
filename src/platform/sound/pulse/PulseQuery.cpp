#include "platform/sound/pulse/PulseQuery.h"

PulseQuery::PulseQuery(const QString& server, std::chrono::milliseconds budget)
    : connection_(server), requests_(connection_, budget) {
  // Whoever asks falls back to a fixed answer; the reason would go unused.
  QString error;
  connected_ = connection_.connect(budget, error);
}
