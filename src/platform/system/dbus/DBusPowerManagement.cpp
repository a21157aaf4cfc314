/*
 * Turns each inhibition request into a bus call and files what the service hands back under an
 * identifier of its own, so callers hold only a nonzero number. Both inhibit methods pass a
 * granted inhibition to remember(); releaseInhibition() takes it out and gives it back by its
 * kind, and the destructor releases whatever is still held.
 */
#include "platform/system/dbus/DBusPowerManagement.h"

#include "core/Localization.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

#include <limits>
#include <utility>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Every call blocks the main thread: a service that does not answer must not
// freeze the interface for the bus's default 25 seconds.
constexpr int callTimeoutMs = 1000;

QDBusMessage screenSaverMethod(const QString& method) {
  return QDBusMessage::createMethodCall(u"org.freedesktop.ScreenSaver"_s, u"/org/freedesktop/ScreenSaver"_s,
                                        u"org.freedesktop.ScreenSaver"_s, method);
}

QDBusMessage call(const QDBusConnection& bus, const QDBusMessage& message) {
  return bus.call(message, QDBus::Block, callTimeoutMs);
}

}  // namespace

DBusPowerManagement::DBusPowerManagement()
    : DBusPowerManagement(QDBusConnection::sessionBus(), QDBusConnection::systemBus()) {}

DBusPowerManagement::DBusPowerManagement(QDBusConnection sessionBus, QDBusConnection systemBus)
    : sessionBus_(std::move(sessionBus)), systemBus_(std::move(systemBus)) {}

// Releasing erases the entry, so the loop ends once every held inhibition has been given back.
DBusPowerManagement::~DBusPowerManagement() {
  while (!inhibitions_.empty()) releaseInhibition(inhibitions_.begin()->first);
}

uint32_t DBusPowerManagement::inhibitIdleDisplaySleep(const QString& reason) {
  QDBusMessage message = screenSaverMethod(u"Inhibit"_s);
  message << AppBrand::fullName << reason;
  const QDBusReply<uint> cookie = call(sessionBus_, message);
  // An error reply, a timeout or an unconnected bus leaves the reply invalid and gives the failure
  // id 0.
  if (!cookie.isValid()) return 0;
  return remember({.kind = Inhibition::Kind::display, .cookie = cookie.value()});
}

uint32_t DBusPowerManagement::inhibitIdleSystemSleep(const QString& reason) {
  QDBusMessage message = QDBusMessage::createMethodCall(u"org.freedesktop.login1"_s, u"/org/freedesktop/login1"_s,
                                                        u"org.freedesktop.login1.Manager"_s, u"Inhibit"_s);
  message << u"idle:sleep"_s << AppBrand::fullName << reason << u"block"_s;
  const QDBusReply<QDBusUnixFileDescriptor> reply = call(systemBus_, message);
  if (!reply.isValid()) return 0;
  // Taken out of the reply so that it stays open after the reply is gone.
  QDBusUnixFileDescriptor lock = reply.value();
  const int lockFd = lock.takeFileDescriptor();
  // A negative descriptor means no lock is held, so nothing is remembered.
  if (lockFd < 0) return 0;
  return remember({.kind = Inhibition::Kind::system, .lockFd = lockFd});
}

void DBusPowerManagement::releaseInhibition(uint32_t id) {
  const auto found = inhibitions_.find(id);
  if (found == inhibitions_.end()) return;
  // Copied before erasing, since the entry goes with the erase.
  const Inhibition inhibition = found->second;
  inhibitions_.erase(found);
  if (inhibition.kind == Inhibition::Kind::system) {
    ::close(inhibition.lockFd);
    return;
  }
  QDBusMessage message = screenSaverMethod(u"UnInhibit"_s);
  message << inhibition.cookie;
  // The reply is not checked: the entry is already gone whether or not the ScreenSaver answers.
  call(sessionBus_, message);
}

bool DBusPowerManagement::declareUserActivity() {
  // An error reply or a timeout gives false.
  return call(sessionBus_, screenSaverMethod(u"SimulateUserActivity"_s)).type() == QDBusMessage::ReplyMessage;
}

uint32_t DBusPowerManagement::remember(Inhibition inhibition) {
  const uint32_t id = nextId_;
  // Wraps from the largest value to 1 so that 0, the failure id, is never handed out: after
  // 4294967295 comes 1.
  nextId_ = nextId_ == std::numeric_limits<uint32_t>::max() ? 1 : nextId_ + 1;
  inhibitions_.emplace(id, inhibition);
  return id;
}
