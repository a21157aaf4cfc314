#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

struct RecordedPowerCalls;

struct ScreenSaverInhibitCall {
  QString applicationName;
  QString reason;
  uint cookie = 0;
};

struct LoginInhibitCall {
  QString what;
  QString who;
  QString why;
  QString mode;
};

// Stand-ins for the desktop's org.freedesktop.ScreenSaver and logind's
// org.freedesktop.login1, registered under those names on the test session
// bus. They answer from a thread and a connection of their own: the code under
// test blocks the main thread on every call, so fakes living there could never
// reply. What they were asked can be read from any thread.
class FakePowerServices {
 public:
  enum Service { screenSaver = 0x1, login = 0x2 };
  Q_DECLARE_FLAGS(Services, Service)

  explicit FakePowerServices(Services services);
  ~FakePowerServices();

  FakePowerServices(const FakePowerServices&) = delete;
  FakePowerServices& operator=(const FakePowerServices&) = delete;

  // Whether every requested service got its name on the bus.
  bool isRegistered() const { return registered_; }

  QList<ScreenSaverInhibitCall> screenSaverInhibits() const;
  QList<uint> unInhibitedCookies() const;
  int userActivityCount() const;
  QList<LoginInhibitCall> loginInhibits() const;
  // Whether every copy of the lock handed out by logind Inhibit call number
  // `call` is closed, waiting up to `waitMs` for it.
  bool loginLockReleased(qsizetype call, int waitMs = 0) const;

 private:
  void inServiceThread(const std::function<void()>& work);

  const QString connectionName_;
  std::unique_ptr<RecordedPowerCalls> calls_;
  QThread thread_;
  QObject* threadAnchor_ = nullptr;
  bool registered_ = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FakePowerServices::Services)
