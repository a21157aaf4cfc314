#pragma once

#include "PrivatePulseDaemon.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What pactl says about a private sound server: its application streams,
// our modules, the default output and volumes.
class ServerView {
 public:
  struct Stream {
    uint32_t index = 0;
    int32_t pid = 0;
    QString sink;
    int volumePercent = -1;  // of the first channel
  };
  struct Volume {
    int percent = -1;  // of the first channel
    bool muted = false;
  };

  explicit ServerView(const PrivatePulseDaemon& daemon) : daemon_(daemon) {}

  std::vector<Stream> streams() const;
  // The stream of that process; none when it has none or several.
  std::optional<Stream> streamOf(int32_t pid) const;
  QString sinkOf(int32_t pid) const;
  // Our modules, one line each as pactl lists them.
  QStringList ourModules() const;
  QString defaultSink() const;
  Volume volumeOf(const QString& sink) const;

 private:
  const PrivatePulseDaemon& daemon_;
};
