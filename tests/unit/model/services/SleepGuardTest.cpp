/*
 * Checks SleepGuard, which holds a display and a system sleep inhibition through
 * FakePowerManagement, a fake that records each reason passed, each released ID and each activity
 * declaration. update(true) takes both inhibitions once, with the caller's reason or the default
 * one. It also declares user activity and starts a child QTimer that repeats the declaration.
 * update(false), releaseAssertions() and destruction release whichever inhibition IDs are nonzero
 * and drop the timer. isActive() follows only the two inhibition IDs, while
 * userActivityAssertionID() records whether the last declaration was heard; the fake's
 * displayWorks, systemWorks and activityHeard flags make single steps fail.
 */
#include "core/Localization.h"
#include "model/services/SleepGuard.h"

#include "fakes/FakePowerManagement.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

TEST(SleepGuard, newGuardIsInactive) {
  FakePowerManagement power;
  const SleepGuard guard(power);

  EXPECT_FALSE(guard.isActive());
  EXPECT_EQ(guard.displayAssertionID(), 0u);
  EXPECT_EQ(guard.systemAssertionID(), 0u);
  EXPECT_EQ(guard.userActivityAssertionID(), 0u);
  EXPECT_FALSE(guard.hasPulseTimer());
  EXPECT_TRUE(power.displayReasons.empty());
  EXPECT_EQ(power.activityDeclarations, 0);
}

// The desktop shows the reason as it was when the guard went up.
TEST(SleepGuard, theReasonNamesTheProductInTheInterfaceLanguage) {
  // The language is global state, so it is saved here and restored before the checks, keeping
  // later tests unaffected.
  const AppLanguage before = L10n::current();
  L10n::setCurrent(AppLanguage::ko);
  EXPECT_EQ(SleepGuard::defaultReason(), u"Solvane 녹화 및 예약 대기 중 화면 잠금·절전 방지"_s);
  L10n::setCurrent(AppLanguage::en);
  FakePowerManagement power;
  SleepGuard guard(power);
  guard.update(true);
  // Restoring the language before the check leaves the recorded reason unchanged, because the fake
  // stored the string at the time of the call.
  L10n::setCurrent(before);
  const QString english = u"Solvane keeps the screen awake while recording or waiting for a scheduled recording"_s;
  EXPECT_EQ(power.displayReasons, std::vector<QString>{english});
}

TEST(SleepGuard, updateTwiceCreatesOneSet) {
  FakePowerManagement power;
  SleepGuard guard(power);

  guard.update(true);
  // The second call finds the guard already up and takes nothing new: one reason per inhibition,
  // one activity declaration, one timer.
  guard.update(true);

  EXPECT_EQ(power.displayReasons, std::vector<QString>{SleepGuard::defaultReason()});
  EXPECT_EQ(power.systemReasons, std::vector<QString>{SleepGuard::defaultReason()});
  EXPECT_EQ(power.activityDeclarations, 1);
  EXPECT_TRUE(guard.isActive());
  EXPECT_NE(guard.displayAssertionID(), 0u);
  EXPECT_NE(guard.systemAssertionID(), 0u);
  // With the fake's default settings the declaration is heard, and the guard records that as 1.
  EXPECT_EQ(guard.userActivityAssertionID(), 1u);
  EXPECT_TRUE(guard.hasPulseTimer());
  EXPECT_EQ(guard.findChildren<QTimer*>().size(), 1);
}

TEST(SleepGuard, passesItsCallersReason) {
  FakePowerManagement power;
  SleepGuard guard(power);

  guard.update(true, u"broadcast"_s);

  EXPECT_EQ(power.displayReasons, std::vector<QString>{u"broadcast"_s});
  EXPECT_EQ(power.systemReasons, std::vector<QString>{u"broadcast"_s});
}

TEST(SleepGuard, updateFalseOnANeverActivatedGuardDoesNothing) {
  FakePowerManagement power;
  SleepGuard guard(power);

  // Nothing is held, so nothing is released and no call reaches the fake.
  guard.update(false);

  EXPECT_TRUE(power.displayReasons.empty());
  EXPECT_TRUE(power.systemReasons.empty());
  EXPECT_TRUE(power.released.empty());
  EXPECT_EQ(power.activityDeclarations, 0);
  EXPECT_FALSE(guard.hasPulseTimer());
}

TEST(SleepGuard, updateFalseReleasesBothInhibitions) {
  FakePowerManagement power;
  SleepGuard guard(power);
  guard.update(true);
  // Copied before update(false), because that call sets the IDs the guard reports to zero.
  const std::vector<uint32_t> held{guard.displayAssertionID(), guard.systemAssertionID()};

  guard.update(false);

  // The release order is display first, then system, as in the vector.
  EXPECT_EQ(power.released, held);
  EXPECT_FALSE(guard.isActive());
  EXPECT_EQ(guard.displayAssertionID(), 0u);
  EXPECT_EQ(guard.systemAssertionID(), 0u);
  EXPECT_EQ(guard.userActivityAssertionID(), 0u);
  EXPECT_FALSE(guard.hasPulseTimer());
}

TEST(SleepGuard, releaseAssertionsLeavesNoTimerAndNoIds) {
  FakePowerManagement power;
  SleepGuard guard(power);
  guard.update(true);

  // The pulse timer is deleted, not only stopped: no QTimer child is left.
  guard.releaseAssertions();

  EXPECT_FALSE(guard.hasPulseTimer());
  EXPECT_TRUE(guard.findChildren<QTimer*>().isEmpty());
  EXPECT_FALSE(guard.isActive());
  EXPECT_EQ(guard.displayAssertionID(), 0u);
  EXPECT_EQ(guard.systemAssertionID(), 0u);
  EXPECT_EQ(guard.userActivityAssertionID(), 0u);
  EXPECT_EQ(power.released.size(), 2u);
}

TEST(SleepGuard, destructionReleasesWhatIsHeld) {
  FakePowerManagement power;
  // The IDs are taken inside the scope because the guard no longer exists when they are compared.
  std::vector<uint32_t> held;
  {
    SleepGuard guard(power);
    guard.update(true);
    held = {guard.displayAssertionID(), guard.systemAssertionID()};
  }
  EXPECT_EQ(power.released, held);
}

TEST(SleepGuard, pulseDeclaresActivityAgainAndRecordsWhetherItWasHeard) {
  FakePowerManagement power;
  SleepGuard guard(power);
  guard.update(true);
  auto* pulse = guard.findChild<QTimer*>();
  ASSERT_NE(pulse, nullptr);
  // 25'000 ms means one activity declaration every 25 seconds while the guard is up.
  EXPECT_EQ(pulse->interval(), 25'000);

  power.activityHeard = false;
  // Invoking the timeout signal runs the pulse at once, so the test needs no 25-second wait.
  ASSERT_TRUE(QMetaObject::invokeMethod(pulse, "timeout"));

  EXPECT_EQ(power.activityDeclarations, 2);
  // The repeated declaration went unheard, so the activity ID drops to 0 while isActive() stays
  // true.
  EXPECT_EQ(guard.userActivityAssertionID(), 0u);
  EXPECT_TRUE(guard.isActive());
}

// Only the two inhibitions count: an activity declaration that was heard does
// not make the guard active.
TEST(SleepGuard, bothInhibitionsFailingLeavesTheGuardInactive) {
  FakePowerManagement power;
  power.displayWorks = false;
  power.systemWorks = false;
  SleepGuard guard(power);

  guard.update(true);

  EXPECT_FALSE(guard.isActive());
  EXPECT_EQ(guard.displayAssertionID(), 0u);
  EXPECT_EQ(guard.systemAssertionID(), 0u);
  EXPECT_EQ(guard.userActivityAssertionID(), 1u);
}

// One row for each case where exactly one of the two inhibitions fails; name becomes the test's
// suffix.
struct OneFailure {
  const char* name;
  bool displayWorks;
  bool systemWorks;
};

// Lets gtest print a failing row by its name instead of as raw bytes.
void PrintTo(const OneFailure& row, std::ostream* out) { *out << row.name; }

class SleepGuardOneFailure : public ::testing::TestWithParam<OneFailure> {};

TEST_P(SleepGuardOneFailure, failedInhibitionKeepsIdZeroAndOnlyTheOtherIsReleased) {
  const OneFailure& row = GetParam();
  FakePowerManagement power;
  power.displayWorks = row.displayWorks;
  power.systemWorks = row.systemWorks;
  SleepGuard guard(power);

  guard.update(true);

  EXPECT_TRUE(guard.isActive());
  EXPECT_EQ(guard.displayAssertionID() != 0, row.displayWorks);
  EXPECT_EQ(guard.systemAssertionID() != 0, row.systemWorks);
  // Only the inhibition that worked has a nonzero ID, and update(false) must release that one
  // alone, never the zero of the failed one.
  const uint32_t held = row.displayWorks ? guard.displayAssertionID() : guard.systemAssertionID();

  guard.update(false);

  EXPECT_EQ(power.released, std::vector<uint32_t>{held});
}

// The lambda uses each row's name as the instance suffix, giving test names ending in displayFails
// and systemFails.
INSTANTIATE_TEST_SUITE_P(SleepGuard, SleepGuardOneFailure,
                         ::testing::Values(OneFailure{"displayFails", false, true},
                                           OneFailure{"systemFails", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
