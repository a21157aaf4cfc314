#pragma once

#include "platform/sound/pulse/PulseConnection.h"
#include "platform/sound/pulse/PulseRequests.h"

#include <chrono>

// A short-lived connection for a few synchronous questions to the sound
// server, all answered within one time budget, so that a caller on the main
// thread never waits long, not even on a server that has hung.
class PulseQuery {
 public:
  // Connects at once; an empty server means libpulse's own choice.
  PulseQuery(const QString& server, std::chrono::milliseconds budget);

  // False when the server was not reached within the budget.
  bool isConnected() const { return connected_; }
  PulseConnection& connection() { return connection_; }
  // With the connection's lock held: requests within what is left of the
  // budget.
  PulseRequests& requests() { return requests_; }

 private:
  PulseConnection connection_;
  PulseRequests requests_;
  bool connected_ = false;
};
