// The scheduler window made by the shell over the model with fakes, its
// clock standing still until a test ticks it: what each row shows of its
// slot's state, and every edit written through the model to the settings
// file.
#include "ShellFixture.h"
#include "ViewFixture.h"

#include "core/SettingsStore.h"
#include "model/ScheduleSlotFixture.h"
#include "model/session/SessionModel.h"

#include <QTimer>

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// The badge expectations are built from these colours; faded() derives their translucent variants.
const QColor orange = rgba(1.0, 0.62, 0.04);
const QColor red = rgba(1.0, 0.27, 0.23);
const QColor green = rgba(0.19, 0.84, 0.29);
const QColor transparent = rgba(0, 0, 0, 0);

// Returns a copy with only the alpha replaced; faded(orange, 0.16) keeps orange's RGB and sets the
// opacity to 0.16.
QColor faded(QColor colour, double alpha) {
  colour.setAlphaF(static_cast<float>(alpha));
  return colour;
}

// A null item gives an invalid QColor instead of being dereferenced.
QColor colourOf(const QObject* item) { return item ? item->property("color").value<QColor>() : QColor(); }

// The border colour of a Rectangle, read through its grouped border object; a null item gives an
// invalid colour.
QColor outlineOf(const QQuickItem* rectangle) {
  return rectangle ? colourOf(rectangle->property("border").value<QObject*>()) : QColor();
}

// Opens the scheduler window through the shell with a fixed clock and the repeating timers
// stopped, so each test moves time by hand.
class SchedulerWindowTest : public ShellFixture {
 protected:
  void SetUp() override {
    // Early morning, before the first period of the default timetable.
    harness.now = QDateTime(QDate::currentDate(), QTime(6, 0));
    ShellFixture::SetUp();
    // The clock and the sound watcher run only when the test ticks them.
    harness.stopRepeatingTimers();
    // The workspace is unlocked and English chosen before the window is first toggled, so the
    // window is built in that state.
    model->startupGate().setIsWorkspaceUnlocked(true);
    model->preferences().setLanguage(AppLanguage::en);
    // The first toggle creates and shows the window; its pointer is kept for every test.
    windows->toggleScheduleWindow();
    window = windows->window(SecondaryWindowKind::scheduler);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }

  // Lets bindings follow a change; rows the list let go are gone after it.
  static void settle() {
    ModelHarness::spin(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The wall clock reads `at` and the master clock ticks once.
  void tickAt(const QDateTime& at) {
    harness.now = at;
    // The timeout signal is invoked directly because the repeating timers are stopped; the model
    // then reads the harness time set just above.
    QMetaObject::invokeMethod(model->findChild<QTimer*>(u"masterClock"_s), "timeout");
    settle();
  }

  // Replaces the whole timetable through the model and lets the rows rebuild.
  void setTimetable(const std::vector<ScheduleSlot>& timetable) {
    model->automation().setScheduleSlots(timetable);
    settle();
  }

  // The rows in list order.
  QList<QQuickItem*> rows() const {
    QList<QQuickItem*> found;
    collect(window->rootObject(), u"slotRow"_s, found);
    // collect() returns rows in child-tree order, which need not be list order, so they are sorted
    // by each row's index property.
    std::ranges::sort(found, {}, [](QQuickItem* row) { return row->property("index").toInt(); });
    return found;
  }
  // First match in a depth-first search; a null parent or no match gives nullptr.
  QQuickItem* within(QQuickItem* parent, const char* objectName) const {
    QList<QQuickItem*> found;
    if (parent) collect(parent, QString::fromLatin1(objectName), found);
    return found.isEmpty() ? nullptr : found.first();
  }
  QQuickItem* item(const char* objectName) const { return within(window->rootObject(), objectName); }
  QString textOf(const char* objectName) const {
    QQuickItem* found = item(objectName);
    // A missing item reads as <missing>, so a comparison fails with a readable value instead of
    // crashing.
    return found ? found->property("text").toString() : u"<missing>"_s;
  }

  // Clicks the item's centre, mapped into scene coordinates. The asserts stop the test when the
  // target is absent or hidden, since a click there would land on something else.
  void clickAt(QQuickItem* target) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->isVisible()) << target->objectName().toStdString();
    QTest::mouseClick(window, Qt::LeftButton, {},
                      target->mapToScene({target->width() / 2, target->height() / 2}).toPoint());
    settle();
  }
  // One step down the choices of a picker, from the keyboard.
  void nextChoice(QQuickItem* picker) {
    ASSERT_NE(picker, nullptr);
    // Focus comes first so the Down key reaches this picker and not whatever held focus before.
    picker->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Down);
    settle();
  }

  // What the settings file holds now, read afresh.
  std::vector<ScheduleSlot> storedTimetable() const {
    // A fresh SettingsStore over the same file shows what was written, not the model's memory. A
    // missing key and undecodable data both give an empty timetable.
    const auto data = SettingsStore(settingsFile()).data(u"Brivora.scheduleSlots.v1"_s);
    return data ? decodeScheduleSlots(*data).value_or(std::vector<ScheduleSlot>{}) : std::vector<ScheduleSlot>{};
  }

  SecondaryWindow* window = nullptr;

 private:
  // Depth-first walk that appends matches in pre-order; a match's own children are still searched.
  static void collect(QQuickItem* parent, const QString& objectName, QList<QQuickItem*>& found) {
    for (QQuickItem* child : parent->childItems()) {
      if (child->objectName() == objectName) found.append(child);
      collect(child, objectName, found);
    }
  }
};

// Minimum and maximum sizes are equal, so the window cannot be resized. Toggling hides it, and
// toggling again shows the same window object rather than a new one.
TEST_F(SchedulerWindowTest, TheShellMakesItOnceAtItsFixedSizeAndTogglesIt) {
  EXPECT_EQ(window->title(), AppBrand::fullName + u" — Auto-Recording Scheduler"_s);
  EXPECT_EQ(window->size(), QSize(740, 600));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  windows->toggleScheduleWindow();
  EXPECT_FALSE(window->isVisible());
  windows->toggleScheduleWindow();
  EXPECT_EQ(windows->window(SecondaryWindowKind::scheduler), window);
  EXPECT_TRUE(window->isVisible());
}

// Each case loads a stale slot and the slot under test, then checks the second row. The badge text
// goes by Invalid over REC over Saved over Off over Armed or Master Off. The panel fill is red
// when running, faint when switched off and plain otherwise. The outline is red when running and
// green when done today.
TEST_F(SchedulerWindowTest, EachRowsBadgeAndPanelTellItsSlotsState) {
  struct Case {
    const char* what;
    ScheduleSlot slot;
    bool running = false;
    bool doneToday = false;
    bool armed = true;
    QString badge;
    QColor badgeText;
    QColor badgeFill;
    QColor panelFill;
    QColor panelOutline;
  };
  // Copies the slot with isEnabled cleared.
  const auto disabled = [](ScheduleSlot s) {
    s.isEnabled = false;
    return s;
  };
  const QColor savedGreen = rgba(0.28, 0.94, 0.48);
  // The invalid running case shows that the badge and the panel are chosen separately: the badge
  // says Invalid while the panel is red for recording.
  const Case cases[] = {
      {"an end before the start", slot(u"a"_s, 10, 0, 9, 0), false, false, true, u"Invalid"_s, orange,
       faded(orange, 0.16), white(0.06), white(0.08)},
      {"an invalid range wins over recording", slot(u"b"_s, 10, 0, 10, 0), true, false, true, u"Invalid"_s, orange,
       faded(orange, 0.16), faded(red, 0.18), faded(red, 0.65)},
      {"recording wins over the done mark", slot(u"c"_s, 9, 0, 9, 50), true, true, true, u"● REC"_s, Qt::white, red,
       faded(red, 0.18), faded(red, 0.65)},
      {"done today", slot(u"d"_s, 9, 0, 9, 50), false, true, true, u"✓ Saved"_s, savedGreen, faded(green, 0.18),
       white(0.06), faded(green, 0.4)},
      {"done today and switched off since", disabled(slot(u"e"_s, 9, 0, 9, 50)), false, true, false, u"✓ Saved"_s,
       savedGreen, faded(green, 0.18), white(0.025), faded(green, 0.4)},
      {"switched off", disabled(slot(u"f"_s, 9, 0, 9, 50)), false, false, true, u"Off"_s, white(0.55), transparent,
       white(0.025), white(0.08)},
      {"waiting while armed", slot(u"g"_s, 9, 0, 9, 50), false, false, true, u"Armed"_s, rgba(0.3, 0.95, 0.5),
       faded(green, 0.16), white(0.06), white(0.08)},
      {"waiting with the master switch off", slot(u"h"_s, 9, 0, 9, 50), false, false, false, u"Master Off"_s, orange,
       faded(orange, 0.18), white(0.06), white(0.08)},
  };
  for (const Case& c : cases) {
    ScheduleSlot shown = c.slot;
    // The done mark is keyed to the harness clock's date, not the machine's.
    if (c.doneToday) shown.lastCompletedDateKey = AutomationModel::todayDateKey(*harness.now);
    // A done mark of another day is no mark today.
    ScheduleSlot yesterday = slot(u"y"_s, 9, 0, 9, 50);
    yesterday.lastCompletedDateKey = AutomationModel::todayDateKey(harness.now->addDays(-1));
    // Any active slot and recording state left by the previous case are cleared before the
    // timetable is replaced.
    model->automation().setActiveScheduledSlotID(std::nullopt);
    model->session().setRecordingState(RecordingState::idle);
    // New switched-on slots arm the schedule: the switch is set after them.
    setTimetable({yesterday, shown});
    model->automation().setIsScheduleArmed(c.armed);
    // Running means the slot is the active scheduled one and the session is not idle; paused is
    // enough for that here.
    model->automation().setActiveScheduledSlotID(c.running ? std::optional(shown.id) : std::nullopt);
    model->session().setRecordingState(c.running ? RecordingState::paused : RecordingState::idle);
    settle();

    const QList<QQuickItem*> shownRows = rows();
    // The stale slot is row 0 and the slot under test is row 1.
    ASSERT_EQ(shownRows.size(), 2) << c.what;
    QQuickItem* row = shownRows[1];
    QQuickItem* badge = within(row, "statusBadge");
    EXPECT_EQ(within(badge, "badgeText")->property("text").toString(), c.badge) << c.what;
    EXPECT_THAT(colourOf(within(badge, "badgeText")), IsColour(c.badgeText)) << c.what;
    EXPECT_THAT(colourOf(badge), IsColour(c.badgeFill)) << c.what;
    EXPECT_THAT(colourOf(row), IsColour(c.panelFill)) << c.what;
    EXPECT_THAT(outlineOf(row), IsColour(c.panelOutline)) << c.what;
    // Checked in every case, whatever state the second slot is in.
    EXPECT_NE(within(within(shownRows[0], "statusBadge"), "badgeText")->property("text").toString(), u"✓ Saved"_s)
        << c.what;
  }
  model->session().setRecordingState(RecordingState::idle);
  // The badge of a switched-off slot stands without a capsule at a fixed width.
  ScheduleSlot off = slot(u"f"_s, 9, 0, 9, 50);
  off.isEnabled = false;
  setTimetable({off});
  EXPECT_EQ(within(rows().front(), "statusBadge")->width(), 48);
}

// The default generator makes ten new enabled slots with the mic off, from 09:00 in 50-minute
// sessions with 10-minute breaks and no session at 12:00. It stores them and arms the schedule.
TEST_F(SchedulerWindowTest, AutoFillWithTheDefaultsFillsTheDayAndArmsTheSchedule) {
  ASSERT_FALSE(model->automation().isScheduleArmed());
  const std::vector<ScheduleSlot> before = model->automation().scheduleSlots();
  // The starting timetable already holds ten slots.
  EXPECT_EQ(textOf("countHeading"), u"Scheduled Sessions (10)"_s);
  clickAt(item("autoFillButton"));

  const std::vector<ScheduleSlot>& made = model->automation().scheduleSlots();
  QStringList ranges, titles;
  for (const ScheduleSlot& s : made) {
    ranges << s.formattedTimeRange();
    titles << s.title;
    EXPECT_TRUE(s.isEnabled);
    EXPECT_EQ(s.micMode, ScheduleMicMode::micOff);
    // No old id is reused: Auto-Fill replaces the old slots with new ones.
    EXPECT_FALSE(std::ranges::any_of(before, [&](const ScheduleSlot& old) { return old.id == s.id; }));
  }
  EXPECT_EQ(ranges, (QStringList{u"09:00 → 09:50"_s, u"10:00 → 10:50"_s, u"11:00 → 11:50"_s, u"13:00 → 13:50"_s,
                                 u"14:00 → 14:50"_s, u"15:00 → 15:50"_s, u"16:00 → 16:50"_s, u"17:00 → 17:50"_s,
                                 u"18:00 → 18:50"_s, u"19:00 → 19:50"_s}));
  EXPECT_EQ(titles.first(), u"1교시"_s);
  EXPECT_EQ(titles.last(), u"10교시"_s);
  // After the click the file holds exactly the model's timetable.
  EXPECT_EQ(storedTimetable(), made);
  // New enabled slots arm the schedule, and that notice is the one left.
  EXPECT_TRUE(model->automation().isScheduleArmed());
  EXPECT_EQ(model->session().statusToastMessage(), u"⏰ Auto-Schedule enabled! (Sleep & Lock Screen prevented while waiting)"_s);
  // The rows show the new timetable (those the list has built so far).
  const QList<QQuickItem*> shownRows = rows();
  ASSERT_FALSE(shownRows.isEmpty());
  // Row 3 is the fourth period; because the 12:00 hour is skipped it starts at 13.
  EXPECT_EQ(within(shownRows[3], "titleField")->property("text").toString(), u"4교시"_s);
  EXPECT_EQ(within(within(shownRows[3], "startHourPicker"), "pickerText")->property("text").toString(), u"13"_s);
}

// Each control moves one generator setting by one step from its default: length to 55, break to 5,
// count to 9, start hour to 10 and start minute to 10, with skip lunch turned off.
TEST_F(SchedulerWindowTest, TheGeneratorsControlsSetItsSettingsWithinTheirRanges) {
  const std::vector<ScheduleSlot> before = model->automation().scheduleSlots();
  clickAt(within(item("lengthStepper"), "stepUp"));
  EXPECT_EQ(model->automation().autoFillClassMinutes(), 55);
  EXPECT_EQ(within(item("lengthStepper"), "stepperLabel")->property("text").toString(), u"55m"_s);
  clickAt(within(item("breakStepper"), "stepDown"));
  EXPECT_EQ(model->automation().autoFillBreakMinutes(), 5);
  clickAt(within(item("countStepper"), "stepDown"));
  EXPECT_EQ(model->automation().autoFillSlotCount(), 9);
  EXPECT_EQ(within(item("countStepper"), "stepperLabel")->property("text").toString(), u"9"_s);
  model->automation().setAutoFillSlotCount(20);
  settle();
  EXPECT_FALSE(within(item("countStepper"), "stepUp")->isEnabled()) << "20 is the most offered";
  // Count set back to 3, so the Auto-Fill below makes three slots.
  model->automation().setAutoFillSlotCount(3);
  nextChoice(item("generatorHourPicker"));
  EXPECT_EQ(model->automation().autoFillStartHour(), 10);
  nextChoice(item("generatorMinutePicker"));
  EXPECT_EQ(model->automation().autoFillStartMinute(), 10);
  clickAt(item("skipLunch"));
  EXPECT_FALSE(model->automation().autoFillSkipLunch());
  EXPECT_EQ(model->automation().scheduleSlots(), before) << "nothing is made before Auto-Fill";

  clickAt(item("autoFillButton"));
  QStringList ranges;
  for (const ScheduleSlot& s : model->automation().scheduleSlots()) ranges << s.formattedTimeRange();
  // Starting at 10:10 with 55 minutes on and 5 off, and lunch not skipped, the slots are
  // 10:10→11:05, 11:10→12:05 and 12:10→13:05.
  EXPECT_EQ(ranges, (QStringList{u"10:10 → 11:05"_s, u"11:10 → 12:05"_s, u"12:10 → 13:05"_s}));
}

// Two slots, the second switched off, and the master switch off, so switching a slot on can be
// seen arming the schedule.
TEST_F(SchedulerWindowTest, EditsInARowAreWrittenThroughTheModelToTheSettingsFile) {
  ScheduleSlot second = slot(u"2교시"_s, 10, 0, 10, 50);
  second.isEnabled = false;
  setTimetable({slot(u"1교시"_s, 9, 0, 9, 50), second});
  model->automation().setIsScheduleArmed(false);
  settle();

  QQuickItem* title = within(rows()[0], "titleField");
  clickAt(title);
  // Select All followed by typing replaces the whole title, one key at a time.
  QTest::keySequence(window, QKeySequence::SelectAll);
  for (char key : std::string("Math")) QTest::keyClick(window, key);
  settle();
  EXPECT_EQ(model->automation().scheduleSlots()[0].title, u"Math"_s);
  EXPECT_EQ(title->property("text").toString(), u"Math"_s);

  // One step down each picker: start hour 9→10, end minute 50→51, and the mic from off to on. A
  // 10:00 start after a 09:51 end makes the range invalid.
  nextChoice(within(rows()[0], "startHourPicker"));
  nextChoice(within(rows()[0], "endMinutePicker"));
  nextChoice(within(rows()[0], "micPicker"));
  const ScheduleSlot& first = model->automation().scheduleSlots()[0];
  EXPECT_EQ(first.formattedTimeRange(), u"10:00 → 09:51"_s);
  EXPECT_EQ(first.micMode, ScheduleMicMode::micOn);
  EXPECT_EQ(within(within(rows()[0], "statusBadge"), "badgeText")->property("text").toString(), u"Invalid"_s);
  EXPECT_EQ(storedTimetable(), model->automation().scheduleSlots());
  EXPECT_FALSE(model->automation().isScheduleArmed()) << "no slot was newly switched on";

  // Switching a slot on arms the schedule.
  clickAt(within(rows()[1], "enableSwitch"));
  EXPECT_TRUE(model->automation().scheduleSlots()[1].isEnabled);
  EXPECT_TRUE(model->automation().isScheduleArmed());
  EXPECT_EQ(model->session().statusToastMessage(), u"⏰ Auto-Schedule enabled! (Sleep & Lock Screen prevented while waiting)"_s);
  EXPECT_EQ(storedTimetable(), model->automation().scheduleSlots());

  // The new slot lands at 11:00 → 11:50, after the last slot's 10:00 → 10:50.
  clickAt(item("addButton"));
  ASSERT_EQ(model->automation().scheduleSlots().size(), 3u);
  EXPECT_EQ(model->automation().scheduleSlots()[2].formattedTimeRange(), u"11:00 → 11:50"_s);
  EXPECT_EQ(textOf("countHeading"), u"Scheduled Sessions (3)"_s);
  EXPECT_EQ(rows().size(), 3);

  // Deleting row 0 moves the former second slot to the front, which is checked by its id.
  const QUuid kept = model->automation().scheduleSlots()[1].id;
  clickAt(within(rows()[0], "deleteButton"));
  ASSERT_EQ(model->automation().scheduleSlots().size(), 2u);
  EXPECT_EQ(model->automation().scheduleSlots()[0].id, kept);
  // Row 0 now shows that slot's title, so the rows rebuilt after the delete.
  EXPECT_EQ(within(rows()[0], "titleField")->property("text").toString(), u"2교시"_s);
  EXPECT_EQ(storedTimetable(), model->automation().scheduleSlots());
}

// With the master switch off, the window warns and says how to turn it on. Once on, the footer
// counts down to the next slot. All these texts follow the language.
TEST_F(SchedulerWindowTest, TheSwitchTheWarningAndTheFooterFollowTheMasterSwitch) {
  setTimetable({slot(u"1교시"_s, 9, 0, 9, 50)});
  model->automation().setIsScheduleArmed(false);
  // The tick at 06:00 refreshes the clock text.
  tickAt(QDateTime(QDate::currentDate(), QTime(6, 0, 0)));
  EXPECT_EQ(textOf("clockText"), u"Now 06:00:00"_s);
  EXPECT_EQ(textOf("switchState"), u"Schedule OFF"_s);
  EXPECT_TRUE(item("offWarning")->isVisible());
  EXPECT_EQ(textOf("footerStatus"), u"Turn ON the switch at the top right to enable automatic scheduled recording."_s);
  EXPECT_FALSE(item("sleepNote")->isVisible());
  // With its widest badge a row still holds all its controls.
  QQuickItem* row = rows().front();
  QQuickItem* trash = within(row, "deleteButton");
  // The trash button's right edge, mapped into the row, must sit at least 12 inside the row's
  // width.
  EXPECT_LE(trash->mapToItem(row, QPointF(trash->width(), 0)).x(), row->width() - 12);

  clickAt(item("turnOnButton"));
  EXPECT_TRUE(model->automation().isScheduleArmed());
  EXPECT_FALSE(item("offWarning")->isVisible());
  EXPECT_EQ(textOf("switchState"), u"Schedule ON"_s);
  EXPECT_THAT(colourOf(item("switchBox")), IsColour(rgba(0.12, 0.38, 0.2, 0.55)));
  // From 06:00 to 09:00 is 3h 00m; at 08:59:01 only 59 seconds remain, shown as 00m 59s.
  EXPECT_EQ(textOf("footerStatus"), u"Next: 1교시 (09:00) · in 3h 00m"_s);
  EXPECT_TRUE(item("sleepNote")->isVisible());
  tickAt(QDateTime(QDate::currentDate(), QTime(8, 59, 1)));
  EXPECT_EQ(textOf("clockText"), u"Now 08:59:01"_s);
  EXPECT_EQ(textOf("footerStatus"), u"Next: 1교시 (09:00) · in 00m 59s"_s);

  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(textOf("clockText"), u"현재 시각 08:59:01"_s);
  EXPECT_EQ(textOf("switchState"), u"예약 작동 중"_s);
  EXPECT_EQ(textOf("footerStatus"), u"다음: 1교시 (09:00) · 00분 59초 전"_s);
  // The pickers keep their choices in the other language's words.
  EXPECT_EQ(within(rows().front(), "micPicker")->property("displayText").toString(), u"마이크 끔 (수업 소리만)"_s);
  EXPECT_EQ(item("generatorHourPicker")->property("displayText").toString(), u"09시"_s);

  // The master switch itself turns the schedule off again.
  clickAt(item("masterSwitch"));
  EXPECT_FALSE(model->automation().isScheduleArmed());
  EXPECT_EQ(textOf("switchState"), u"예약 꺼짐"_s);
  // Off with no slot switched on: nothing to warn of.
  ScheduleSlot off = model->automation().scheduleSlots().front();
  off.isEnabled = false;
  setTimetable({off});
  EXPECT_FALSE(item("offWarning")->isVisible());
}

// A done mark counts only on the date it carries. A day later the slot reads as not done, a day
// back it reads Saved again, and the reset button clears the mark in both the model and the file.
TEST_F(SchedulerWindowTest, TodaysMarksLastUntilMidnightOrUntilTheyAreReset) {
  ScheduleSlot done = slot(u"1교시"_s, 9, 0, 9, 50);
  done.lastCompletedDateKey = AutomationModel::todayDateKey(*harness.now);
  setTimetable({done});
  // With the master switch off, an unmarked slot reads Master Off, so a lost mark shows clearly.
  model->automation().setIsScheduleArmed(false);
  const auto badgeText = [&] {
    return within(within(rows().front(), "statusBadge"), "badgeText")->property("text").toString();
  };
  EXPECT_EQ(badgeText(), u"✓ Saved"_s);
  // The stored mark is untouched but no longer matches the clock's date.
  tickAt(harness.now->addDays(1));
  EXPECT_EQ(badgeText(), u"Master Off"_s) << "yesterday's mark";

  tickAt(harness.now->addDays(-1));
  EXPECT_EQ(badgeText(), u"✓ Saved"_s);
  // Reset clears lastCompletedDateKey, so the badge falls back even on the marked day.
  clickAt(item("resetButton"));
  EXPECT_FALSE(model->automation().scheduleSlots().front().lastCompletedDateKey.has_value());
  EXPECT_EQ(badgeText(), u"Master Off"_s);
  EXPECT_EQ(storedTimetable(), model->automation().scheduleSlots());
}

TEST_F(SchedulerWindowTest, OpenFolderOpensTheSaveFolder) {
  // The harness workspace records every folder it is asked to open; exactly one is expected, the
  // save directory from preferences.
  clickAt(item("openFolderButton"));
  EXPECT_EQ(harness.workspace.openedFolders, std::vector<QString>{model->preferences().saveDirectoryPath()});
}

}  // namespace
