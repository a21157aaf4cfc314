#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

// A microphone on the test sound server (PULSE_SERVER) that hears whatever
// is played into a null sink of its own: a source remapped from that sink's
// monitor. Both go when it is destroyed.
//
// A null sink that nobody listens to at low latency renders up to 2 s ahead,
// and what is played into it is heard only after that. A reader of its
// monitor at 10 ms keeps it close to real time once its first 2 s are over.
class TestMicrophone {
 public:
  // `name` must be unique on the server.
  explicit TestMicrophone(const QString& name);
  ~TestMicrophone();

  TestMicrophone(const TestMicrophone&) = delete;
  TestMicrophone& operator=(const TestMicrophone&) = delete;

  bool isPlugged() const { return !sourceModule_.isEmpty(); }
  // The source's name, which the server lists as its id.
  QString id() const { return name_; }
  QString description() const { return QStringLiteral("Test-microphone-%1").arg(name_); }
  // Where to play what it should hear.
  QString sink() const { return name_ + QStringLiteral("_air"); }
  // How many record streams record it now.
  int recorderCount() const;

  // Runs pactl against the test server; its output, or none when it failed.
  static std::optional<QString> pactl(const QStringList& arguments);

 private:
  const QString name_;
  QString sinkModule_;
  QString sourceModule_;
  QProcess warmReader_;
};
