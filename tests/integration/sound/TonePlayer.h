#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryFile>

// Plays a stereo sine wave into a PulseAudio sink through pacat.
class TonePlayer {
 public:
  TonePlayer(double frequency, double amplitude, double seconds);
  // Stops the playback if it still runs.
  ~TonePlayer();

  // Empty server and sink mean PULSE_SERVER and its default sink; true once
  // pacat runs.
  bool play(const QString& server = {}, const QString& sink = {});
  // The player's process, which the server names as its stream's.
  qint64 processID() const { return pacat_.processId(); }

 private:
  QTemporaryFile samples_;
  QProcess pacat_;
};
