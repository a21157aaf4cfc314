/*
 * Helpers for tests that reach the nginx RTMP ingest running outside the process. The ports,
 * certificate file, recording folder and launch command all come from environment variables.
 * Statistics are fetched over plain HTTP/1.0 on loopback, and the up check is a bare TCP connect.
 * kill reads the pid file in the nginx prefix folder, restart relaunches the command detached, and
 * both then poll until the state has changed.
 */
#include "TestIngest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

// A variable that is unset or not a number gives port 0.
uint16_t portFrom(const char* variable) { return static_cast<uint16_t>(qEnvironmentVariableIntValue(variable)); }

QStringList nginxCommand() {
  // The command is split on spaces with empty parts dropped, so no single argument may contain a
  // space.
  return QString::fromLocal8Bit(qgetenv("BRIVORA_NGINX_COMMAND")).split(u' ', Qt::SkipEmptyParts);
}

// The prefix folder given after -p.
QString nginxFolder() {
  const QStringList command = nginxCommand();
  const qsizetype at = command.indexOf(QStringLiteral("-p"));
  // Empty when -p is missing or is the last word.
  return at >= 0 && at + 1 < command.size() ? command[at + 1] : QString();
}

int connectLoopback(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Polls every 20 ms. Returns true as soon as done holds, and false once more than limit has passed
// with done still false.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > limit.count()) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

}  // namespace

QByteArray httpGet(uint16_t port, const QByteArray& path, std::chrono::milliseconds limit) {
  const int fd = connectLoopback(port);
  if (fd < 0) return {};
  const QByteArray request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  // HTTP/1.0 makes the server close the connection after the body, which ends the read loop below.
  [[maybe_unused]] const ssize_t sent = send(fd, request.constData(), request.size(), MSG_NOSIGNAL);
  QByteArray response;
  QElapsedTimer clock;
  clock.start();
  char buffer[16384];
  for (;;) {
    pollfd poll_fd{fd, POLLIN, 0};
    // Each poll waits only for what is left of limit, so the whole read is bounded, not each wait.
    // Reading stops at the timeout, at end of stream or on an error.
    const int left = static_cast<int>(limit.count() - clock.elapsed());
    if (left <= 0 || poll(&poll_fd, 1, left) <= 0) break;
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    response.append(buffer, got);
  }
  close(fd);
  const qsizetype body = response.indexOf("\r\n\r\n");
  // The body is everything after the first blank line. Without a complete header the result is
  // empty, the same as a failed connect.
  return body < 0 ? QByteArray() : response.sliced(body + 4);
}

bool acceptsConnections(uint16_t port) {
  const int fd = connectLoopback(port);
  if (fd < 0) return false;
  close(fd);
  return true;
}

namespace TestIngest {

uint16_t rtmpPort() { return portFrom("BRIVORA_RTMP_PORT"); }
uint16_t rtmpsPort() { return portFrom("BRIVORA_RTMPS_PORT"); }
uint16_t otherNameRtmpsPort() { return portFrom("BRIVORA_RTMPS_OTHER_NAME_PORT"); }
QString testAuthorityFile() { return QString::fromLocal8Bit(qgetenv("BRIVORA_TEST_CA_FILE")); }

QByteArray statistics() { return httpGet(portFrom("BRIVORA_RTMP_HTTP_PORT"), "/stat", 3s); }

QStringList recordingsOf(const QString& key) {
  const QDir folder(QString::fromLocal8Bit(qgetenv("BRIVORA_RTMP_RECORD_DIR")));
  // Only files named key-*.flv, sorted by name, then turned into full paths.
  QStringList files = folder.entryList({key + QStringLiteral("-*.flv")}, QDir::Files, QDir::Name);
  for (QString& file : files) file = folder.filePath(file);
  return files;
}

bool isUp() { return acceptsConnections(rtmpPort()); }

bool kill() {
  // The prefix is joined to nginx.pid with no separator, so it needs a trailing slash.
  QFile pidFile(nginxFolder() + QStringLiteral("nginx.pid"));
  if (!pidFile.open(QIODevice::ReadOnly)) return false;
  // A missing or non-numeric pid reads as 0 and fails here without sending any signal.
  const pid_t pid = pidFile.readAll().trimmed().toInt();
  if (pid <= 0 || ::kill(pid, SIGKILL) != 0) return false;
  return waitFor([] { return !isUp(); }, 5s);
}

bool restart() {
  QStringList command = nginxCommand();
  if (command.isEmpty()) return false;
  QProcess nginx;
  nginx.setProgram(command.takeFirst());
  nginx.setArguments(command);
  nginx.setStandardOutputFile(QProcess::nullDevice());
  nginx.setStandardErrorFile(QProcess::nullDevice());
  // Detached, so nginx keeps running after this QProcess goes out of scope.
  if (!nginx.startDetached()) return false;
  // Ready means the RTMP port accepts connections and the statistics page returns a body.
  return waitFor([] { return isUp() && !statistics().isEmpty(); }, 10s);
}

}  // namespace TestIngest
