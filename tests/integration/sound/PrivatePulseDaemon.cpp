/*
 * Starts a pulseaudio process in a temporary folder of its own, with a script that opens a socket
 * there and makes one null sink the default, then polls with pactl until it answers. pactl() and
 * kill() act on that same folder and process, and any failed step in the constructor leaves the
 * daemon not running.
 */
#include "PrivatePulseDaemon.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <chrono>

namespace {

// How long the constructor waits for the daemon to answer before killing it.
constexpr std::chrono::seconds readyLimit(5);

// Its own home and runtime folder, and no bus to autolaunch.
QProcessEnvironment privateEnvironment(const QString& root) {
  // Used by the daemon and by every pactl run, so both use the same runtime folder and
  // PULSE_SERVER sends neither to another server.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("PULSE_SERVER"));
  environment.remove(QStringLiteral("DISPLAY"));
  environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=%1/no-bus").arg(root));
  return environment;
}

}  // namespace

PrivatePulseDaemon::PrivatePulseDaemon() {
  if (!dir_.isValid()) return;
  const QString root = dir_.path();
  QDir(root).mkpath(QStringLiteral("home"));
  QDir(root).mkpath(QStringLiteral("runtime"));
  QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile script(root + QStringLiteral("/default.pa"));
  if (!script.open(QIODevice::WriteOnly)) return;
  // Anonymous authentication lets clients of the socket connect without a cookie.
  script.write(QStringLiteral("load-module module-native-protocol-unix socket=%1/native auth-anonymous=1\n"
                              "load-module module-null-sink sink_name=%2\n"
                              "set-default-sink %2\n")
                   .arg(root, sinkName)
                   .toUtf8());
  script.close();

  daemon_.setProcessEnvironment(privateEnvironment(root));
  daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  daemon_.setStandardOutputFile(QProcess::nullDevice());
  // -n skips the default script so only this one loads; the exit options keep it running with no
  // clients and refuse requests to exit.
  daemon_.start(QStringLiteral("pulseaudio"),
                {QStringLiteral("-n"), QStringLiteral("-F"), script.fileName(), QStringLiteral("--daemonize=no"),
                 QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit=yes"),
                 QStringLiteral("--log-level=error")});
  if (!daemon_.waitForStarted()) return;
  const auto deadline = std::chrono::steady_clock::now() + readyLimit;
  // Polled every 20 ms; a daemon that dies or does not answer within readyLimit is killed, which
  // leaves isRunning() false.
  while (isRunning() && std::chrono::steady_clock::now() < deadline) {
    if (pactl({QStringLiteral("info")})) return;
    QThread::msleep(20);
  }
  kill();
}

PrivatePulseDaemon::~PrivatePulseDaemon() { kill(); }

QString PrivatePulseDaemon::server() const { return QStringLiteral("unix:%1/native").arg(dir_.path()); }

bool PrivatePulseDaemon::pactl(const QStringList& arguments, QString* output) const {
  QProcess process;
  process.setProcessEnvironment(privateEnvironment(dir_.path()));
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(QStringLiteral("pactl"), QStringList{QStringLiteral("-s"), server()} + arguments);
  const bool succeeded =
      process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  // The output is read even when the run failed or timed out.
  if (output) *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
  return succeeded;
}

void PrivatePulseDaemon::kill() {
  if (daemon_.state() == QProcess::NotRunning) return;
  daemon_.kill();
  daemon_.waitForFinished();
}
