/*
 * Loads ScheduleButtonSection.qml over the fixture's model and checks the four buttons (AI sound
 * auto, schedule, live, annotate) against the model's state. For each state it checks the icon
 * name, the English and Korean labels, and the foreground, fill and border colours. It also covers
 * the slot-count badge, the help texts, the button sizes, the clicks that call back into the
 * model, and where ControlBar.qml places the section. Each test drives the model through its
 * setters, settles, then reads QML properties found by object name. expectLook always ends on
 * English, so the next case starts in the language SetUp chose.
 */
#include "ViewFixture.h"

#include "core/ScheduleSlot.h"
#include "live/LiveSettings.h"
#include "model/session/SessionModel.h"
#include "model/shortcuts/ShortcutManager.h"
#include "overlay/presentation/PresentationOverlayController.h"

#include <QTime>

using namespace Qt::StringLiterals;

namespace {

// Foreground of the lit and active annotate looks; the lit border repeats the same channels with
// an alpha of 0.8.
const QColor yellow = rgba(1.0, 0.84, 0.04);

// Expected appearance of one button in one state; foreground is checked on both the label and the
// symbol item.
struct Look {
  QString symbol;
  QString english;
  QString korean;
  QColor foreground, fill, border;
};

// Its helpers reach into a button's background item and its symbol child, which the generic
// fixture lookups do not cover.
class ScheduleButtonSectionTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // The language is set before the QML loads, so the first bindings already see English.
    model->preferences().setLanguage(AppLanguage::en);
    ASSERT_NO_FATAL_FAILURE(load(u"ScheduleButtonSection.qml"_s));
  }

  // The button's background item, read through its background property; both the fill colour and
  // the border live on it.
  QQuickItem* background(const char* button) const {
    return item(button)->property("background").value<QQuickItem*>();
  }
  QColor stroke(const char* button) const {
    // The border colour sits on the background's grouped border object, so it is read as a chain
    // of QObject properties.
    return background(button)->property("border").value<QObject*>()->property("color").value<QColor>();
  }
  // Icon name, read from the child named symbol inside the button and compared with Look::symbol.
  QString symbol(const char* button) const { return item("symbol", item(button))->property("name").toString(); }

  // Icon, label in both languages and the three colours of a button.
  void expectLook(const char* button, const Look& look, const std::string& context) {
    // English is set and settled first, so the label and colours are read in a known language
    // whatever the previous case left.
    model->preferences().setLanguage(AppLanguage::en);
    settle();
    EXPECT_EQ(symbol(button), look.symbol) << context;
    EXPECT_EQ(text(button, "label"), look.english) << context;
    EXPECT_THAT(colour(item("label", item(button))), IsColour(look.foreground)) << context;
    EXPECT_THAT(colour(item("symbol", item(button))), IsColour(look.foreground)) << context;
    EXPECT_THAT(colour(background(button)), IsColour(look.fill)) << context;
    EXPECT_THAT(stroke(button), IsColour(look.border)) << context;
    // Only the label is checked in Korean; the icon and colours are taken to be the same in both
    // languages.
    model->preferences().setLanguage(AppLanguage::ko);
    settle();
    EXPECT_EQ(text(button, "label"), look.korean) << context;
    // Reset to English without settling; the next caller sets and settles the language itself.
    model->preferences().setLanguage(AppLanguage::en);
  }

  // Sets only the hours and the enabled flag; every other field keeps ScheduleSlot's defaults.
  static ScheduleSlot slot(int startHour, int endHour, bool enabled) {
    ScheduleSlot made;
    made.startHour = startHour;
    made.endHour = endHour;
    made.isEnabled = enabled;
    return made;
  }
  // A valid slot that does not hold the present hour, so arming starts nothing.
  static ScheduleSlot laterSlot(bool enabled) {
    // Picks a one-hour slot in the other half of the day: before noon it is 20–21, from noon on it
    // is 2–3. At 14:xx, for example, the slot is 2–3, which has already passed today.
    return QTime::currentTime().hour() < 12 ? slot(20, 21, enabled) : slot(2, 3, enabled);
  }
};

// Each armed state of the AI sound trigger maps to one Look; the context string names the case in
// failure messages.
TEST_F(ScheduleButtonSectionTest, TheAIButtonShowsWhetherTheSoundTriggerIsArmed) {
  const std::pair<bool, Look> cases[] = {
      {true, {u"waveform.badge.magnifyingglass"_s, u"AI Armed"_s, u"AI 감지중"_s, rgba(0.82, 0.68, 1.0),
              rgba(0.36, 0.18, 0.62, 0.62), rgba(0.72, 0.52, 1.0)}},
      {false, {u"sparkles"_s, u"AI Auto"_s, u"AI 자동"_s, white(0.88), white(0.08), white(0.12)}},
  };
  for (const auto& [armed, look] : cases) {
    model->automation().setIsAISoundAutoArmed(armed);
    expectLook("aiSoundAutoButton", look, armed ? "armed" : "not armed");
  }
}

// While armed, the badge counts every enabled slot, including one with an inverted range or one
// already completed today. When not armed the badge is hidden and its text is not read.
TEST_F(ScheduleButtonSectionTest, TheScheduleBadgeCountsEveryEnabledSlotWhileArmed) {
  // End hour before start hour: an invalid range, but still enabled and so still counted.
  ScheduleSlot invalidRange = slot(10, 9, true);
  ScheduleSlot doneToday = laterSlot(true);
  // Marked completed today, yet it still counts.
  doneToday.lastCompletedDateKey = AutomationModel::todayDateKey();
  struct Case {
    const char* name;
    bool armed;
    std::vector<ScheduleSlot> timetable;
    bool badge;
    QString count;
  };
  // The third case counts 3: invalidRange, doneToday and one enabled laterSlot. The disabled
  // laterSlot is left out.
  const Case cases[] = {
      {"armed, nothing enabled", true, {laterSlot(false)}, true, u"0"_s},
      {"armed, no slots", true, {}, true, u"0"_s},
      {"armed, invalid and done slots count", true, {invalidRange, doneToday, laterSlot(true), laterSlot(false)}, true,
       u"3"_s},
      {"not armed", false, {laterSlot(true), laterSlot(true)}, false, {}},
  };
  for (const Case& c : cases) {
    // The slots first: arming runs the schedule over them at once.
    model->automation().setScheduleSlots(c.timetable);
    model->automation().setIsScheduleArmed(c.armed);
    settle();
    EXPECT_EQ(shown("slotCountBadge"), c.badge) << c.name;
    // The count text is only checked when the badge is expected to be visible.
    if (c.badge) {
      EXPECT_EQ(text("slotCountBadge", "slotCount"), c.count) << c.name;
    }
  }
}

// One enabled later slot is put in place before the cases, so the armed case has a timetable to
// run.
TEST_F(ScheduleButtonSectionTest, TheScheduleButtonShowsWhetherTheScheduleIsArmed) {
  model->automation().setScheduleSlots({laterSlot(true)});
  const std::pair<bool, Look> cases[] = {
      {true, {u"alarm.waves.left.and.right.fill"_s, u"Scheduled"_s, u"예약 켜짐"_s, rgba(0.3, 0.95, 0.48),
              rgba(0.14, 0.42, 0.22, 0.55), rgba(0.24, 0.88, 0.4)}},
      {false, {u"clock.badge.checkmark"_s, u"Schedule"_s, u"시간 예약"_s, white(0.85), white(0.08), white(0.12)}},
  };
  for (const auto& [armed, look] : cases) {
    model->automation().setIsScheduleArmed(armed);
    expectLook("scheduleButton", look, armed ? "armed" : "not armed");
  }
  // The badge keeps its own colours inside the green button.
  model->automation().setIsScheduleArmed(true);
  settle();
  EXPECT_THAT(colour(item("slotCountBadge")), IsColour(rgba(0.2, 0.84, 0.35)));
  EXPECT_THAT(colour(item("slotCount")), IsColour(rgba(0, 0, 0)));
}

// The live button has three looks. It is red while streaming on a link that has not failed, tinted
// when only the live drawer is open, and plain otherwise. A failed link drops the red look even
// while streaming, and the dot shows only with the red look.
TEST_F(ScheduleButtonSectionTest, TheLiveButtonIsRedOnlyWhileABroadcastIsReallyLive) {
  const Look live{u"dot.radiowaves.left.and.right"_s, u"LIVE"_s, u"LIVE"_s, white(1), rgba(0.9, 0.16, 0.24),
                  rgba(1.0, 0.45, 0.5, 0.9)};
  const Look drawerOpen{u"antenna.radiowaves.left.and.right"_s, u"Live"_s, u"라이브"_s, rgba(1.0, 0.48, 0.52),
                        rgba(0.5, 0.14, 0.22, 0.7), rgba(1.0, 0.45, 0.5, 0.9)};
  const Look plain{u"antenna.radiowaves.left.and.right"_s, u"Live"_s, u"라이브"_s, white(0.88), white(0.08),
                   white(0.12)};
  // Good and reconnecting both keep the red look; failed, with or without a reason, does not.
  const LiveSignalQuality good(LiveSignalQuality::State::good);
  const LiveSignalQuality reconnecting(LiveSignalQuality::State::reconnecting);
  const LiveSignalQuality failed = LiveSignalQuality::failed(u"Server closed the connection"_s);
  struct Case {
    const char* name;
    bool streaming;
    LiveSignalQuality quality;
    ControlDrawerMode drawer;
    Look look;
    bool dot;
  };
  // Cases that are not streaming pass a default-constructed quality, so their look depends only on
  // the drawer. A failed link with the live drawer open falls back to the drawer look.
  const Case cases[] = {
      {"streaming, drawer closed", true, good, ControlDrawerMode::none, live, true},
      {"streaming, drawer open", true, good, ControlDrawerMode::liveStream, live, true},
      {"streaming while reconnecting", true, reconnecting, ControlDrawerMode::none, live, true},
      {"drawer open", false, {}, ControlDrawerMode::liveStream, drawerOpen, false},
      {"neither", false, {}, ControlDrawerMode::none, plain, false},
      {"other drawer open", false, {}, ControlDrawerMode::presentation, plain, false},
      {"failed link, drawer open", true, failed, ControlDrawerMode::liveStream, drawerOpen, false},
      {"failed link, drawer closed", true, failed, ControlDrawerMode::none, plain, false},
      {"failed without a reason", true, LiveSignalQuality::failed({}), ControlDrawerMode::none, plain, false},
  };
  for (const Case& c : cases) {
    // The streaming flag, the quality and the drawer are all set before expectLook settles, so
    // each case is checked in its whole state.
    model->live().setIsLiveStreaming(c.streaming);
    model->live().setLiveSignalQuality(c.quality);
    model->session().setActiveDrawer(c.drawer);
    expectLook("liveButton", c.look, c.name);
    EXPECT_EQ(shown("liveDot"), c.dot) << c.name;
  }
}

// Annotate is lit while the presentation drawer is open. It takes the active look, with the pencil
// icon, whenever the overlay's click ripple is on, whatever drawer is open.
TEST_F(ScheduleButtonSectionTest, TheAnnotateButtonLightsForItsDrawerOrAnActiveEffect) {
  const Look lit{u"highlighter"_s, u"Annotate"_s, u"판서·효과"_s, yellow, rgba(0.48, 0.36, 0.08, 0.62),
                 rgba(1.0, 0.84, 0.04, 0.8)};
  const Look plain{u"highlighter"_s, u"Annotate"_s, u"판서·효과"_s, white(0.88), white(0.08), white(0.12)};
  // The active look is the lit look with a different icon.
  Look active = lit;
  active.symbol = u"pencil.and.scribble"_s;
  // Held by reference, so the ripple is switched on the same controller the model exposes.
  PresentationOverlayController& overlay = model->presentationOverlay();
  struct Case {
    const char* name;
    ControlDrawerMode drawer;
    bool ripple;
    Look look;
  };
  const Case cases[] = {
      {"nothing", ControlDrawerMode::none, false, plain},
      {"drawer open, nothing active", ControlDrawerMode::presentation, false, lit},
      {"drawer closed, ripple on", ControlDrawerMode::none, true, active},
      {"live drawer open, ripple on", ControlDrawerMode::liveStream, true, active},
      {"drawer open, ripple on", ControlDrawerMode::presentation, true, active},
  };
  for (const Case& c : cases) {
    model->session().setActiveDrawer(c.drawer);
    // Switched on the overlay itself, as its palette does, not through the model.
    overlay.setClickRippleEnabled(c.ripple);
    expectLook("annotateButton", c.look, c.name);
  }
  // An effect switched from the palette shows without any change of the model.
  model->session().setActiveDrawer(ControlDrawerMode::none);
  // The ripple starts off here, so the next switch-on is a real change.
  overlay.setClickRippleEnabled(false);
  settle();
  EXPECT_EQ(symbol("annotateButton"), u"highlighter"_s);
  // Only the overlay changes; the drawer stays none, yet the icon and fill turn to the active
  // look.
  overlay.setClickRippleEnabled(true);
  settle();
  EXPECT_EQ(symbol("annotateButton"), u"pencil.and.scribble"_s);
  EXPECT_THAT(colour(background("annotateButton")), IsColour(rgba(0.48, 0.36, 0.08, 0.62)));
  // Left off at the end, as it was before this part.
  overlay.setClickRippleEnabled(false);
}

// The schedule button only fires onRequestToggleScheduleWindow. Annotate and live toggle their
// drawers, so each replaces the other and a second click closes it. The AI button toggles its
// armed flag.
TEST_F(ScheduleButtonSectionTest, TheButtonsCallTheModelOneDrawerAtATime) {
  int scheduleWindowRequests = 0;
  model->onRequestToggleScheduleWindow = [&] { ++scheduleWindowRequests; };
  // The drawer clicks below run while a recording is under way and a stream is live.
  model->session().setRecordingState(RecordingState::recording);
  model->live().setIsLiveStreaming(true);
  settle();

  click("scheduleButton");
  EXPECT_EQ(scheduleWindowRequests, 1);

  click("annotateButton");
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::presentation);
  click("liveButton");
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::liveStream);
  click("annotateButton");
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::presentation);
  click("annotateButton");
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::none);
  // Live opens its drawer and the second click closes it again, back to none.
  click("liveButton");
  click("liveButton");
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::none);

  // Recording goes idle before the AI button is clicked; the first click disarms the trigger.
  model->session().setRecordingState(RecordingState::idle);
  model->automation().setIsAISoundAutoArmed(true);
  settle();
  click("aiSoundAutoButton");
  EXPECT_FALSE(model->automation().isAISoundAutoArmed());
  click("aiSoundAutoButton");
  // Re-arming is polled with spinUntil, since the flag is not expected to be set the moment the
  // click returns.
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return model->automation().isAISoundAutoArmed(); }));
}

// The help text embeds the current label of the toggleAISoundAuto shortcut; expected() rebuilds
// the text from that label on every call.
TEST_F(ScheduleButtonSectionTest, TheAIHelpTextNamesTheShortcutAsBoundNow) {
  ShortcutManager& shortcuts = model->shortcutManager();
  const auto expected = [&](AppLanguage language) {
    const QString label = shortcuts.shortcutLabel(ShortcutAction::toggleAISoundAuto);
    return language == AppLanguage::en
               ? u"AI Sound Auto-Record ("_s + label + u"): Auto-starts on sound and auto-saves on silence"_s
               : u"AI 소리 감지 자동녹화 ("_s + label + u"): 소리가 시작되면 자동 녹화하고 무음이 지속되면 자동 저장합니다"_s;
  };
  const QString before = shortcuts.shortcutLabel(ShortcutAction::toggleAISoundAuto);
  EXPECT_EQ(help("aiSoundAutoButton"), expected(AppLanguage::en));

  shortcuts.setRecordingAction(ShortcutAction::toggleAISoundAuto);
  // This puts the action in recording mode and offers key 40 with Control and Shift. ASSERT_NE
  // then makes sure the label really changed, so the next check proves the text follows the new
  // binding.
  shortcuts.tryAssign({40, ModifierFlag::control | ModifierFlag::shift, u"k"_s}, ShortcutAction::toggleAISoundAuto);
  settle();
  ASSERT_NE(shortcuts.shortcutLabel(ShortcutAction::toggleAISoundAuto), before);
  EXPECT_EQ(help("aiSoundAutoButton"), expected(AppLanguage::en));

  // With the binding cleared, the Korean text shows the unassigned placeholder where the label
  // would be.
  shortcuts.clearBinding(ShortcutAction::toggleAISoundAuto);
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(help("aiSoundAutoButton"), u"AI 소리 감지 자동녹화 (미지정): 소리가 시작되면 자동 녹화하고 무음이 지속되면 자동 저장합니다"_s);
}

// The other three buttons' help texts switch between the English and Korean strings as the
// language changes.
TEST_F(ScheduleButtonSectionTest, HelpTextsFollowTheLanguage) {
  struct Case {
    const char* button;
    QString english, korean;
  };
  const Case cases[] = {
      {"scheduleButton", u"Configure multi-session auto-recording schedule"_s, u"다중 교시 자동 녹화 시간표 설정"_s},
      {"liveButton", u"Open One-Click Live Broadcast, Privacy Shield & Webcam PIP drawer"_s,
       u"원클릭 라이브 송출 · 동시 녹화 · 화면 가림(보호막) · 동그란 웹캠 제어 바 열기"_s},
      {"annotateButton", u"Open Screen Drawing, Click Ripple & Keystroke HUD bar"_s,
       u"형광펜·레이저 판서 · 마우스 클릭 파동 · 단축키 표시 2단 바 열기"_s},
  };
  for (const Case& c : cases) {
    model->preferences().setLanguage(AppLanguage::en);
    settle();
    EXPECT_EQ(help(c.button), c.english);
    model->preferences().setLanguage(AppLanguage::ko);
    settle();
    EXPECT_EQ(help(c.button), c.korean);
  }
}

// In both languages each button keeps its own minimum width and is at least 16 wider than its
// label's implicit width. The height stays 44 and the label never overflows. The AI trigger is
// armed first, so that button shows its armed label.
TEST_F(ScheduleButtonSectionTest, ALongLabelWidensItsButtonAndTheHeightStays) {
  const std::pair<const char*, double> minimumWidths[] = {
      {"aiSoundAutoButton", 64}, {"scheduleButton", 66}, {"liveButton", 58}, {"annotateButton", 58}};
  model->automation().setIsAISoundAutoArmed(true);
  for (AppLanguage language : {AppLanguage::en, AppLanguage::ko}) {
    model->preferences().setLanguage(language);
    settle();
    for (const auto& [name, minimum] : minimumWidths) {
      QQuickItem* button = item(name);
      QQuickItem* label = item("label", button);
      EXPECT_GE(button->width(), minimum) << name;
      // For example, a label with an implicit width of 60 needs a button at least 76 wide.
      EXPECT_GE(button->width(), label->implicitWidth() + 16) << name;
      EXPECT_DOUBLE_EQ(button->height(), 44) << name;
      EXPECT_LE(label->width(), button->width()) << name;
    }
  }
}

TEST_F(ScheduleButtonSectionTest, TheBarShowsTheSectionBetweenTheAudioAndRecordingSections) {
  ASSERT_NO_FATAL_FAILURE(load(u"ControlBar.qml"_s));
  QQuickItem* mainRow = item("mainRow");
  ASSERT_NE(mainRow, nullptr);
  const QList<QQuickItem*> children = mainRow->childItems();
  // Position of the named child in mainRow's child list, or the list's size when no child has that
  // name.
  const auto at = [&](const char* name) {
    return std::find_if(children.begin(), children.end(), [&](QQuickItem* child) {
             return child->objectName() == QLatin1String(name);
           }) - children.begin();
  };
  // An offset of two leaves exactly one child between each pair of sections.
  EXPECT_EQ(at("scheduleButtonSection"), at("audioAndVoiceSection") + 2);
  EXPECT_EQ(at("recordingActionSection"), at("scheduleButtonSection") + 2);
  // A click in the full bar still reaches the model and opens the live drawer.
  click("liveButton");
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::liveStream);
}

}  // namespace
