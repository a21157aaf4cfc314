/*
 * Runs fake screen saver and login managers on a private thread with its own bus connection, so
 * they can answer while the test thread blocks in a call. The fakes record every call into a
 * shared, mutex-guarded RecordedPowerCalls that the test thread reads through copies. Setup and
 * teardown of the bus objects run on the service thread through inServiceThread, which blocks
 * until the work is done. Each logind Inhibit hands out a pipe's write end; its read end is kept
 * so a test can poll for the hang-up that comes once every copy is closed.
 */
#include "FakePowerServices.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Written by the fakes' thread, read by the test's.
struct RecordedPowerCalls {
  // The fake owns the read ends it kept; they close with the record.
  ~RecordedPowerCalls() {
    for (const int fd : lockReadEnds) ::close(fd);
  }

  // Guards every field below, for both the fakes' thread and the test's.
  QMutex mutex;
  QList<ScreenSaverInhibitCall> screenSaverInhibits;
  QList<uint> unInhibitedCookies;
  int userActivityCount = 0;
  QList<LoginInhibitCall> loginInhibits;
  // The fake's end of each lock's pipe: it reads end-of-file once every copy
  // of the end handed to the caller is closed.
  QList<int> lockReadEnds;
};

namespace {

const QString screenSaverName = u"org.freedesktop.ScreenSaver"_s;
const QString screenSaverPath = u"/org/freedesktop/ScreenSaver"_s;
const QString loginName = u"org.freedesktop.login1"_s;
const QString loginPath = u"/org/freedesktop/login1"_s;

class FakeScreenSaver : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

 public:
  FakeScreenSaver(RecordedPowerCalls& calls, QObject* parent) : QObject(parent), calls_(calls) {}

 public slots:
  uint Inhibit(const QString& applicationName, const QString& reason) {
    const QMutexLocker lock(&calls_.mutex);
    // Cookies count up from 7001 in call order.
    const uint cookie = nextCookie_++;
    calls_.screenSaverInhibits.append({applicationName, reason, cookie});
    return cookie;
  }

  void UnInhibit(uint cookie) {
    const QMutexLocker lock(&calls_.mutex);
    calls_.unInhibitedCookies.append(cookie);
  }

  void SimulateUserActivity() {
    const QMutexLocker lock(&calls_.mutex);
    ++calls_.userActivityCount;
  }

 private:
  RecordedPowerCalls& calls_;
  // Far from the caller's own small ids, so that passing one for the other shows.
  uint nextCookie_ = 7001;
};

class FakeLoginManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

 public:
  FakeLoginManager(RecordedPowerCalls& calls, QObject* parent) : QObject(parent), calls_(calls) {}

 public slots:
  QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode) {
    int ends[2];
    // Without a pipe the reply carries an invalid descriptor and the call is not recorded.
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    QDBusUnixFileDescriptor lock;
    // The reply takes ownership of the write end, so this process keeps no copy of it.
    lock.giveFileDescriptor(ends[1]);
    const QMutexLocker locker(&calls_.mutex);
    calls_.loginInhibits.append({what, who, why, mode});
    // Indexed like loginInhibits, so call number n polls lockReadEnds[n].
    calls_.lockReadEnds.append(ends[0]);
    return lock;
  }

 private:
  RecordedPowerCalls& calls_;
};

// Gives each instance its own connection name, so two fakes in one process do not share a
// connection.
std::atomic<int> nextConnection{1};

}  // namespace

FakePowerServices::FakePowerServices(Services services)
    : connectionName_(u"fake-power-services-%1"_s.arg(nextConnection++)),
      calls_(std::make_unique<RecordedPowerCalls>()) {
  // The fakes are children of this anchor and live on the service thread; deleteLater after the
  // thread finishes destroys them.
  threadAnchor_ = new QObject;
  threadAnchor_->moveToThread(&thread_);
  QObject::connect(&thread_, &QThread::finished, threadAnchor_, &QObject::deleteLater);
  thread_.start();
  // Connecting and registering happen on the service thread, so replies are sent from there; the
  // constructor returns only after registered_ is set.
  inServiceThread([this, services] {
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
    bool registered = bus.isConnected();
    // Once any step fails, the && chain skips the rest and registered stays false.
    if (services & screenSaver) {
      registered = registered &&
                   bus.registerObject(screenSaverPath, new FakeScreenSaver(*calls_, threadAnchor_),
                                      QDBusConnection::ExportAllSlots) &&
                   bus.registerService(screenSaverName);
    }
    if (services & login) {
      registered = registered &&
                   bus.registerObject(loginPath, new FakeLoginManager(*calls_, threadAnchor_),
                                      QDBusConnection::ExportAllSlots) &&
                   bus.registerService(loginName);
    }
    registered_ = registered;
  });
}

FakePowerServices::~FakePowerServices() {
  // Names are given up explicitly: the bus frees them on disconnection only
  // later, and the next test may expect them gone.
  inServiceThread([this] {
    // Both names and paths are given up even if this instance registered only one.
    QDBusConnection bus(connectionName_);
    for (const QString& name : {screenSaverName, loginName}) bus.unregisterService(name);
    for (const QString& path : {screenSaverPath, loginPath}) bus.unregisterObject(path);
  });
  // Disconnecting runs after the unregistering has finished, because inServiceThread blocks until
  // it returns.
  QDBusConnection::disconnectFromBus(connectionName_);
  // The thread's finished signal then deletes the anchor and the fakes with it.
  thread_.quit();
  thread_.wait();
}

QList<ScreenSaverInhibitCall> FakePowerServices::screenSaverInhibits() const {
  const QMutexLocker lock(&calls_->mutex);
  return calls_->screenSaverInhibits;
}

QList<uint> FakePowerServices::unInhibitedCookies() const {
  const QMutexLocker lock(&calls_->mutex);
  return calls_->unInhibitedCookies;
}

int FakePowerServices::userActivityCount() const {
  const QMutexLocker lock(&calls_->mutex);
  return calls_->userActivityCount;
}

QList<LoginInhibitCall> FakePowerServices::loginInhibits() const {
  const QMutexLocker lock(&calls_->mutex);
  return calls_->loginInhibits;
}

bool FakePowerServices::loginLockReleased(qsizetype call, int waitMs) const {
  int readEnd = -1;
  {
    const QMutexLocker lock(&calls_->mutex);
    // A call number not yet recorded cannot be released.
    if (call < 0 || call >= calls_->lockReadEnds.size()) return false;
    // The descriptor is copied so the mutex is not held while polling.
    readEnd = calls_->lockReadEnds[call];
  }
  const QDeadlineTimer deadline(waitMs);
  pollfd watched{.fd = readEnd, .events = POLLIN, .revents = 0};
  for (;;) {
    // The remaining time is recomputed on each pass, so a retry after an interrupt does not wait
    // the full waitMs again; waitMs 0 polls once without waiting.
    const int ready = ::poll(&watched, 1, static_cast<int>(deadline.remainingTime()));
    // POLLHUP means every write end is closed; readable data alone counts as still held.
    if (ready > 0) return (watched.revents & POLLHUP) != 0;
    // A timeout or any error other than an interrupt gives false.
    if (ready == 0 || errno != EINTR) return false;
  }
}

void FakePowerServices::inServiceThread(const std::function<void()>& work) {
  // Runs work on the anchor's thread, and the caller waits until it returns.
  QMetaObject::invokeMethod(threadAnchor_, work, Qt::BlockingQueuedConnection);
}

#include "FakePowerServices.moc"
