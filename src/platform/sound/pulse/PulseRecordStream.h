#pragma once

#include <QString>

#include <memory>

class PulseConnection;

// What our record streams share: a server connection of their own, opened
// once by start, and released, after what the stream made from it, on a
// failed start and on stop.
class PulseRecordStream {
 public:
  PulseRecordStream(const PulseRecordStream&) = delete;
  PulseRecordStream& operator=(const PulseRecordStream&) = delete;

 protected:
  // `server`: empty means libpulse's own choice (PULSE_SERVER, then the
  // user's server). `what` names the stream in errors.
  PulseRecordStream(QString server, QString what);
  virtual ~PulseRecordStream();

  // Once per stream: connects, then opens the recording; false, with the
  // reason, when either failed (what was made is released again).
  bool startOnce(QString& error);
  // Releases the recording, then the connection; nothing when not connected.
  void release();
  // Whether startOnce got an answer from the server, successful or not.
  bool reachedServer() const { return reachedServer_; }

  // With connection_ open, without the loop's lock.
  virtual bool openRecording(QString& error) = 0;
  // With the loop's lock held: lets go of everything made from the
  // connection.
  virtual void releaseRecording() = 0;

  std::unique_ptr<PulseConnection> connection_;

 private:
  const QString server_;
  const QString what_;
  bool started_ = false;
  bool reachedServer_ = false;
};
