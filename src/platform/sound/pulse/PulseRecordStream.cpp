/*
 * Gives each record stream its own connection: startOnce connects, then has the subclass open its
 * recording, and releases everything if either step fails. release has the subclass drop its
 * objects under the lock before the connection itself is destroyed.
 */
#include "platform/sound/pulse/PulseRecordStream.h"

#include "platform/sound/pulse/PulseConnection.h"

#include <chrono>
#include <utility>

namespace {

constexpr std::chrono::milliseconds connectLimit(2000);

}  // namespace

PulseRecordStream::PulseRecordStream(QString server, QString what)
    : server_(std::move(server)), what_(std::move(what)) {}

PulseRecordStream::~PulseRecordStream() = default;

bool PulseRecordStream::startOnce(QString& error) {
  if (started_) {
    error = QStringLiteral("This %1 was already started").arg(what_);
    return false;
  }
  // Set before connecting, so a second start is refused even after a failed one.
  started_ = true;
  connection_ = PulseConnection::open(server_, connectLimit, error);
  // Set before openRecording, so a failed opening still counts as having reached the server.
  reachedServer_ = connection_ != nullptr;
  if (connection_ && openRecording(error)) return true;
  release();
  return false;
}

void PulseRecordStream::release() {
  if (!connection_) return;
  {
    PulseConnection::Lock lock(*connection_);
    releaseRecording();
  }
  connection_.reset();
}
