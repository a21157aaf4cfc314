/*
 * Runs SleepGuard over DBusPowerManagement against fakes on the test session bus that record
 * screen-saver inhibits, uninhibited cookies, user-activity calls and logind inhibit locks. The
 * tests check what a first update(true) takes, that a repeated one adds nothing, that
 * update(false) gives each hold back, that the pulse timer declares activity again, what the guard
 * holds when only some services exist, how a disconnected bus behaves, how unknown ids are
 * released and what destruction releases. Each test creates its fakes before the power object, so
 * every call lands on a registered fake; an assertion id of 0 means nothing is held.
 */
#include "FakePowerServices.h"
#include "IsolatedEnvironment.h"

#include "model/services/SleepGuard.h"
#include "platform/system/dbus/DBusPowerManagement.h"

#include <QDBusConnection>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// The flag values combine with bitwise or; an empty set registers no service.
constexpr FakePowerServices::Services bothServices = FakePowerServices::screenSaver | FakePowerServices::login;
// Generous for a loaded machine; the wait ends as soon as the lock is closed.
constexpr int lockCloseWaitMs = 5000;

// Both "buses" are the test session bus, where the fakes stand in for the
// desktop's screen saver and for logind.
DBusPowerManagement powerOnTestBus() {
  return DBusPowerManagement(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
}

TEST(SleepGuardDBus, firstUpdateInhibitsDisplayAndSystemSleepAndDeclaresActivity) {
  REQUIRE_TEST_SERVICE("dbus");
  FakePowerServices fakes(bothServices);
  ASSERT_TRUE(fakes.isRegistered());
  DBusPowerManagement power = powerOnTestBus();
  SleepGuard guard(power);

  guard.update(true);

  const QList<ScreenSaverInhibitCall> display = fakes.screenSaverInhibits();
  ASSERT_EQ(display.size(), 1);
  EXPECT_EQ(display[0].applicationName, u"Solvane"_s);
  EXPECT_EQ(display[0].reason, SleepGuard::defaultReason());
  const QList<LoginInhibitCall> system = fakes.loginInhibits();
  ASSERT_EQ(system.size(), 1);
  // The system hold is a logind inhibit on idle sleep in blocking mode, taken under the same
  // reason as the display hold.
  EXPECT_EQ(system[0].what, u"idle:sleep"_s);
  EXPECT_EQ(system[0].who, u"Solvane"_s);
  EXPECT_EQ(system[0].why, SleepGuard::defaultReason());
  EXPECT_EQ(system[0].mode, u"block"_s);
  EXPECT_EQ(fakes.userActivityCount(), 1);

  EXPECT_TRUE(guard.isActive());
  // Zero is the "not held" id, as the disconnected test shows, so non-zero ids mean each hold is
  // in place.
  EXPECT_NE(guard.displayAssertionID(), 0u);
  EXPECT_NE(guard.systemAssertionID(), 0u);
  EXPECT_NE(guard.userActivityAssertionID(), 0u);
  EXPECT_TRUE(guard.hasPulseTimer());
  EXPECT_TRUE(fakes.unInhibitedCookies().isEmpty());
  // Without a wait argument the check is made at once: the lock is still open.
  EXPECT_FALSE(fakes.loginLockReleased(0));
}

TEST(SleepGuardDBus, secondUpdateChangesNothing) {
  REQUIRE_TEST_SERVICE("dbus");
  FakePowerServices fakes(bothServices);
  ASSERT_TRUE(fakes.isRegistered());
  DBusPowerManagement power = powerOnTestBus();
  SleepGuard guard(power);
  guard.update(true);
  const uint32_t displayID = guard.displayAssertionID();
  const uint32_t systemID = guard.systemAssertionID();

  // The second call must neither repeat a bus call nor swap the ids just taken.
  guard.update(true);

  EXPECT_EQ(fakes.screenSaverInhibits().size(), 1);
  EXPECT_EQ(fakes.loginInhibits().size(), 1);
  EXPECT_EQ(fakes.userActivityCount(), 1);
  EXPECT_EQ(guard.displayAssertionID(), displayID);
  EXPECT_EQ(guard.systemAssertionID(), systemID);
}

TEST(SleepGuardDBus, updateFalseGivesBackTheCookieAndClosesTheLock) {
  REQUIRE_TEST_SERVICE("dbus");
  FakePowerServices fakes(bothServices);
  ASSERT_TRUE(fakes.isRegistered());
  DBusPowerManagement power = powerOnTestBus();
  SleepGuard guard(power);
  guard.update(true);
  ASSERT_EQ(fakes.screenSaverInhibits().size(), 1);

  guard.update(false);

  // Exactly the cookie that the single inhibit returned is given back, once.
  EXPECT_EQ(fakes.unInhibitedCookies(), QList<uint>{fakes.screenSaverInhibits()[0].cookie});
  // Waits up to lockCloseWaitMs for the fake to see the lock closed, since that may be seen only
  // after this call returns.
  EXPECT_TRUE(fakes.loginLockReleased(0, lockCloseWaitMs));
  EXPECT_FALSE(guard.isActive());
  EXPECT_EQ(guard.displayAssertionID(), 0u);
  EXPECT_EQ(guard.systemAssertionID(), 0u);
  EXPECT_EQ(guard.userActivityAssertionID(), 0u);
  EXPECT_FALSE(guard.hasPulseTimer());
}

TEST(SleepGuardDBus, pulseDeclaresUserActivityAgain) {
  REQUIRE_TEST_SERVICE("dbus");
  FakePowerServices fakes(bothServices);
  ASSERT_TRUE(fakes.isRegistered());
  DBusPowerManagement power = powerOnTestBus();
  SleepGuard guard(power);
  guard.update(true);
  // The pulse is the guard's QTimer child; it exists only while the guard is active.
  auto* pulse = guard.findChild<QTimer*>();
  ASSERT_NE(pulse, nullptr);
  EXPECT_EQ(pulse->interval(), SleepGuard::activityPulseSeconds * 1000);
  EXPECT_TRUE(pulse->isActive());

  // Fired by hand rather than waiting the 25 seconds out.
  ASSERT_TRUE(QMetaObject::invokeMethod(pulse, "timeout"));

  EXPECT_EQ(fakes.userActivityCount(), 2);
  EXPECT_NE(guard.userActivityAssertionID(), 0u);
  // A pulse only declares activity again; neither inhibit is repeated.
  EXPECT_EQ(fakes.screenSaverInhibits().size(), 1);
  EXPECT_EQ(fakes.loginInhibits().size(), 1);
}

// One row per set of registered fakes, with whether a display hold and a system hold are expected.
struct Availability {
  const char* name;
  FakePowerServices::Services services;
  bool display;
  bool system;
};

void PrintTo(const Availability& row, std::ostream* out) { *out << row.name; }

class SleepGuardDBusAvailability : public ::testing::TestWithParam<Availability> {};

// A missing service answers at once with an error: the guard goes on with
// whatever the other one gave, and is active as soon as one of them did.
TEST_P(SleepGuardDBusAvailability, guardHoldsWhatTheBusOffers) {
  REQUIRE_TEST_SERVICE("dbus");
  const Availability& row = GetParam();
  FakePowerServices fakes(row.services);
  ASSERT_TRUE(fakes.isRegistered());
  DBusPowerManagement power = powerOnTestBus();
  SleepGuard guard(power);

  guard.update(true);

  EXPECT_EQ(guard.displayAssertionID() != 0, row.display);
  EXPECT_EQ(guard.systemAssertionID() != 0, row.system);
  // The activity declaration goes to the screen saver, so its id follows the display hold.
  EXPECT_EQ(guard.userActivityAssertionID() != 0, row.display);
  EXPECT_EQ(guard.isActive(), row.display || row.system);

  guard.update(false);
  // Releasing after update(false) must add nothing: at most one cookie is ever returned.
  guard.releaseAssertions();

  EXPECT_FALSE(guard.isActive());
  EXPECT_EQ(guard.displayAssertionID(), 0u);
  EXPECT_EQ(guard.systemAssertionID(), 0u);
  EXPECT_FALSE(guard.hasPulseTimer());
  EXPECT_EQ(fakes.unInhibitedCookies().size(), row.display ? 1 : 0);
  // The wait is spent only when a lock was taken; otherwise a zero wait checks at once and must
  // find nothing released.
  EXPECT_EQ(fakes.loginLockReleased(0, row.system ? lockCloseWaitMs : 0), row.system);
}

INSTANTIATE_TEST_SUITE_P(SleepGuardDBus, SleepGuardDBusAvailability,
                         ::testing::Values(Availability{"noService", {}, false, false},
                                           Availability{"screenSaverOnly", FakePowerServices::screenSaver, true, false},
                                           Availability{"logindOnly", FakePowerServices::login, false, true},
                                           Availability{"both", bothServices, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Needs no test bus: the connection is made to a socket path that does not exist.
TEST(SleepGuardDBus, disconnectedBusGivesNothing) {
  const QString connectionName = u"sleep-guard-no-bus"_s;
  const QDBusConnection nowhere =
      QDBusConnection::connectToBus(u"unix:path=/nonexistent/brivora-test-bus"_s, connectionName);
  ASSERT_FALSE(nowhere.isConnected());
  {
    DBusPowerManagement power(nowhere, nowhere);
    EXPECT_EQ(power.inhibitIdleDisplaySleep(u"export"_s), 0u);
    EXPECT_EQ(power.inhibitIdleSystemSleep(u"export"_s), 0u);
    EXPECT_FALSE(power.declareUserActivity());
    // Releasing an id never handed out, on a dead connection, must simply return.
    power.releaseInhibition(1);

    SleepGuard guard(power);
    guard.update(true);
    EXPECT_FALSE(guard.isActive());
    EXPECT_EQ(guard.userActivityAssertionID(), 0u);
  }
  // Removed only after the scope, once power and guard, which use the connection, are destroyed.
  QDBusConnection::disconnectFromBus(connectionName);
}

TEST(SleepGuardDBus, releasingAnUnknownOrSpentIdDoesNothing) {
  REQUIRE_TEST_SERVICE("dbus");
  FakePowerServices fakes(bothServices);
  ASSERT_TRUE(fakes.isRegistered());
  DBusPowerManagement power = powerOnTestBus();
  const uint32_t first = power.inhibitIdleDisplaySleep(u"export"_s);
  const uint32_t second = power.inhibitIdleDisplaySleep(u"export"_s);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  // Two inhibits yield two distinct non-zero ids.
  EXPECT_NE(first, second);

  power.releaseInhibition(0);
  // Neither 0 nor first + second is an id handed out: the sum differs from first because second is
  // non-zero, and from second because first is non-zero, even if it wraps.
  power.releaseInhibition(first + second);
  EXPECT_TRUE(fakes.unInhibitedCookies().isEmpty());

  power.releaseInhibition(first);
  // The second release of a spent id sends nothing, so only one cookie is given back.
  power.releaseInhibition(first);
  EXPECT_EQ(fakes.unInhibitedCookies(), QList<uint>{fakes.screenSaverInhibits()[0].cookie});
}

TEST(SleepGuardDBus, destroyingThePowerManagementReleasesWhatItHolds) {
  REQUIRE_TEST_SERVICE("dbus");
  FakePowerServices fakes(bothServices);
  ASSERT_TRUE(fakes.isRegistered());
  {
    DBusPowerManagement power = powerOnTestBus();
    ASSERT_NE(power.inhibitIdleDisplaySleep(u"export"_s), 0u);
    ASSERT_NE(power.inhibitIdleSystemSleep(u"export"_s), 0u);
    // value(0) yields a default entry rather than crashing if no call was recorded.
    EXPECT_EQ(fakes.screenSaverInhibits().value(0).reason, u"export"_s);
    EXPECT_EQ(fakes.loginInhibits().value(0).why, u"export"_s);
    EXPECT_FALSE(fakes.loginLockReleased(0));
  }
  // Leaving the scope destroyed power, which gave back the cookie and closed the lock without any
  // explicit release.
  EXPECT_EQ(fakes.unInhibitedCookies(), QList<uint>{fakes.screenSaverInhibits()[0].cookie});
  EXPECT_TRUE(fakes.loginLockReleased(0, lockCloseWaitMs));
}

}  // namespace
