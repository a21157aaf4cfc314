// The session part on its own: a toast clears itself after its time unless
// a newer one or another text took its place; the collapsed bar is stored
// only when it changes and closes an open drawer; the elapsed time reads as
// minutes, then hours.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"

#include "core/SettingsStore.h"
#include "model/session/SessionModel.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class Session : public IsolatedEnvironment {
 protected:
  // The settings key the model reads back at construction and writes when the collapsed state
  // changes, as the tests below check.
  const QString collapsedKey = u"Brivora.controlBarCollapsed"_s;
};

TEST_F(Session, aToastClearsItselfAfterItsTime) {
  SessionModel session{SettingsStore::shared()};
  // The duration is in seconds, so 0.05 is 50 ms; the check waits on spinUntil until the message
  // is gone.
  session.showToast(u"A"_s, 0.05);
  EXPECT_EQ(session.statusToastMessage(), u"A"_s);
  EXPECT_TRUE(spinUntil([&] { return !session.statusToastMessage().has_value(); }));
}

TEST_F(Session, aNewerToastGetsItsFullTimeAndTheOlderClearingNeverRuns) {
  SessionModel session{SettingsStore::shared()};
  session.showToast(u"A"_s, 0.05);
  // B replaces A before A's 50 ms run out. At 120 ms A's clearing would already have run, so B
  // still showing means that clearing was dropped and B's 300 ms count from its own call.
  session.showToast(u"B"_s, 0.3);
  spinFor(120ms);
  EXPECT_EQ(session.statusToastMessage(), u"B"_s);
  EXPECT_TRUE(spinUntil([&] { return !session.statusToastMessage().has_value(); }));
}

TEST_F(Session, aTextSetByOtherMeansIsNotCleared) {
  SessionModel session{SettingsStore::shared()};
  session.showToast(u"A"_s, 0.05);
  // A text set directly rather than through showToast is not removed by the pending clearing; 150
  // ms is three times A's time.
  session.setStatusToastMessage(u"kept"_s);
  spinFor(150ms);
  EXPECT_EQ(session.statusToastMessage(), u"kept"_s);
}

TEST_F(Session, collapsingClosesTheDrawerAndStoresOnlyAChange) {
  SessionModel session{SettingsStore::shared()};
  session.setActiveDrawer(ControlDrawerMode::presentation);

  session.setRecordingBarCollapsed(true);
  EXPECT_TRUE(session.isRecordingBarCollapsed());
  EXPECT_EQ(session.activeDrawer(), ControlDrawerMode::none);
  EXPECT_TRUE(SettingsStore::shared().boolValue(collapsedKey));

  // Removing the key and then setting the same value shows whether the setter writes when nothing
  // changed.
  SettingsStore::shared().remove(collapsedKey);
  session.setRecordingBarCollapsed(true);
  EXPECT_FALSE(SettingsStore::shared().contains(collapsedKey)) << "an unchanged value is not written again";

  session.setRecordingBarCollapsed(false);
  EXPECT_FALSE(session.isRecordingBarCollapsed());
  EXPECT_TRUE(SettingsStore::shared().contains(collapsedKey));
  EXPECT_FALSE(SettingsStore::shared().boolValue(collapsedKey));
}

TEST_F(Session, aCollapsedBarIsReadBackAtConstruction) {
  SettingsStore::shared().setBool(collapsedKey, true);
  EXPECT_TRUE(SessionModel(SettingsStore::shared()).isRecordingBarCollapsed());
}

TEST_F(Session, elapsedTimeReadsAsMinutesThenHours) {
  SessionModel session{SettingsStore::shared()};
  // Below 3600 seconds the form is MM:SS, from 3600 it is HH:MM:SS. For example, 3725 is 1 h 2 min
  // 5 s and gives 01:02:05, while 754 is 12 min 34 s and gives 12:34.
  const std::pair<int, const char*> rows[] = {{0, "00:00"},       {59, "00:59"},       {754, "12:34"},
                                              {3599, "59:59"},    {3600, "01:00:00"},  {3725, "01:02:05"},
                                              {36000, "10:00:00"}};
  for (const auto& [seconds, text] : rows) {
    session.setElapsedSeconds(seconds);
    EXPECT_EQ(session.formattedElapsed(), QString::fromLatin1(text)) << seconds;
  }
}

}  // namespace
