/*
 * Tests the audio mixer drawer QML on its own, and then the control bar that holds it, against the
 * model built by the fixture's harness. Each test sets a model value, calls settle() and only then
 * reads the view: which preset chip is lit, the percentage text, the card symbol, which cards
 * show. It also clicks chips and drags sliders and reads back the model, the settings store and
 * the speaker writes recorded by the harness. Chips, titles and texts are found by object name
 * inside a named card, so the card's object names and each chip's "chipTitle" Text are what the
 * helpers depend on.
 */
#include "ViewFixture.h"

#include "core/SettingsStore.h"
#include "model/session/SessionModel.h"

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The language is set to English before the drawer is loaded, so every test starts with English
// texts and only switches when it means to.
class AudioMixerDrawerTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    model->preferences().setLanguage(AppLanguage::en);
    ASSERT_NO_FATAL_FAILURE(load(u"AudioMixerDrawer.qml"_s));
  }

  // Every item named "presetChip" inside the card, in the order items() returns them.
  QList<QQuickItem*> chips(const char* card) const { return items("presetChip", item(card)); }
  // Returns the first chip whose "chipTitle" text equals `title`, or nullptr when none matches;
  // click() then receives that nullptr.
  QQuickItem* chip(const char* card, const QString& title) const {
    for (QQuickItem* found : chips(card)) {
      if (item("chipTitle", found)->property("text").toString() == title) return found;
    }
    return nullptr;
  }
  // The titles come in chip order, and the tests compare them with ordered lists, so reordering
  // the chips in QML fails those checks.
  QStringList titles(const char* card) const {
    QStringList all;
    for (QQuickItem* found : chips(card)) all.append(item("chipTitle", found)->property("text").toString());
    return all;
  }
  // The titles of the lit chips; at most one is expected.
  QString litChip(const char* card) const {
    // Lit titles joined by commas: no lit chip gives the empty string the cases use for "nothing
    // lit", and two lit chips give "A,B", which matches no expected title.
    QStringList lit;
    for (QQuickItem* found : chips(card)) {
      if (found->property("isSelected").toBool()) lit.append(item("chipTitle", found)->property("text").toString());
    }
    return lit.join(u',');
  }
  QString symbol(const char* card) const { return item("cardSymbol", item(card))->property("name").toString(); }
  // Window mode is set before the window is chosen. The app name is what the listen card's badge
  // shows.
  void pickWindow(const QString& appName) {
    WindowCandidate window;
    window.windowID = 7;
    window.ownerPID = 100;
    window.appName = appName;
    model->captureTarget().setTargetMode(CaptureTargetMode::window);
    model->captureTarget().setSelectedWindow(window);
  }
  // Drags the card's slider from `from` to `to` of its width in four moves,
  // calling `afterEachMove` after each.
  void drag(const char* card, double from, double to, const std::function<void()>& afterEachMove) {
    // Presses at `from` and moves a quarter of the way each step. From 0.25 to 0.75 the moves land
    // at 0.375, 0.5, 0.625 and 0.75. `afterEachMove` runs while the button is still held, so it
    // sees the values written during the drag rather than after the release.
    QQuickItem* slider = item("slider", item(card));
    QTest::mousePress(view.get(), Qt::LeftButton, {}, pointIn(slider, from));
    for (int step = 1; step <= 4; ++step) {
      QTest::mouseMove(view.get(), pointIn(slider, from + (to - from) * step / 4));
      afterEachMove();
    }
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, pointIn(slider, to));
  }
  // The model's level after each move of a drag.
  std::vector<double> levelsWhileDragging(const char* card, double from, double to,
                                          double (AudioInputsModel::*level)() const) {
    // `level` is a getter on AudioInputsModel, called after each of the four moves, so the result
    // always has four entries.
    std::vector<double> levels;
    drag(card, from, to, [&] { levels.push_back((model->audio().*level)()); });
    return levels;
  }
};

TEST_F(AudioMixerDrawerTest, RecVolumeLightsTheNearestPresetAndShowsThePercentage) {
  struct Case {
    double volume;
    QString lit, value;
  };
  const Case cases[] = {
      {1.0, u"100%"_s, u"100%"_s}, {1.02, u"100%"_s, u"102%"_s}, {1.03, u""_s, u"103%"_s},
      {0.97, u""_s, u"97%"_s},     {1.5, u"150%"_s, u"150%"_s},  {1.48, u"150%"_s, u"148%"_s},
      {2.0, u"200%"_s, u"200%"_s}, {0.0, u""_s, u"0%"_s},
  };
  EXPECT_EQ(titles("recordVolumeCard"), QStringList({u"100%"_s, u"150%"_s, u"200%"_s}));
  for (const Case& c : cases) {
    model->audio().setRecordingSystemVolume(c.volume);
    settle();
    EXPECT_EQ(litChip("recordVolumeCard"), c.lit) << c.volume;
    EXPECT_EQ(text("recordVolumeCard", "valueText"), c.value) << c.volume;
    EXPECT_DOUBLE_EQ(item("slider", item("recordVolumeCard"))->property("value").toDouble(), c.volume);
  }
  EXPECT_DOUBLE_EQ(item("slider", item("recordVolumeCard"))->property("to").toDouble(), 2.0);
}

TEST_F(AudioMixerDrawerTest, AppListenShowsMuteAtTheBottomAndFullFrom99Percent) {
  struct Case {
    double volume;
    QString lit, value;
  };
  const Case cases[] = {
      {0.0, u"Mute"_s, u"Mute"_s},    {0.005, u"Mute"_s, u"Mute"_s}, {0.01, u"Mute"_s, u"Mute"_s},
      {0.011, u""_s, u"1%"_s},        {0.14, u"15%"_s, u"14%"_s},    {0.18, u""_s, u"18%"_s},
      {0.985, u""_s, u"99%"_s},       {0.99, u"100%"_s, u"99%"_s},   {1.0, u"100%"_s, u"100%"_s},
  };
  // The listen card shows only in window mode with a picked window, so one is picked before the
  // cases run.
  pickWindow(u"Player"_s);
  for (const Case& c : cases) {
    model->audio().setLectureListenVolume(c.volume);
    settle();
    EXPECT_EQ(litChip("listenVolumeCard"), c.lit) << c.volume;
    EXPECT_EQ(text("listenVolumeCard", "valueText"), c.value) << c.volume;
  }
  // Switching to Korean at zero changes both the lit chip's title and the value text to the Korean
  // mute word.
  model->audio().setLectureListenVolume(0.0);
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(litChip("listenVolumeCard"), u"무음"_s);
  EXPECT_EQ(text("listenVolumeCard", "valueText"), u"무음"_s);
}

// Unlike App Listen, the speaker card keeps a percentage in its value text even when muted. At
// 0.01 the icon is the slashed speaker, the Mute chip is lit and the text reads 1%. At 0.011 the
// icon is the normal speaker again.
TEST_F(AudioMixerDrawerTest, SpeakerShowsItsMutedIconAndZeroPercent) {
  struct Case {
    double volume;
    QString symbol, lit, value;
  };
  const Case cases[] = {
      {0.0, u"speaker.slash.fill"_s, u"Mute"_s, u"0%"_s},
      {0.01, u"speaker.slash.fill"_s, u"Mute"_s, u"1%"_s},
      {0.011, u"hifispeaker.fill"_s, u""_s, u"1%"_s},
      {0.2, u"hifispeaker.fill"_s, u"20%"_s, u"20%"_s},
      {0.48, u"hifispeaker.fill"_s, u"50%"_s, u"48%"_s},
      {0.75, u"hifispeaker.fill"_s, u""_s, u"75%"_s},
  };
  EXPECT_EQ(titles("speakerVolumeCard"), QStringList({u"Mute"_s, u"20%"_s, u"50%"_s}));
  for (const Case& c : cases) {
    model->audio().storeSpeakerVolume(c.volume);
    settle();
    EXPECT_EQ(symbol("speakerVolumeCard"), c.symbol) << c.volume;
    EXPECT_EQ(litChip("speakerVolumeCard"), c.lit) << c.volume;
    EXPECT_EQ(text("speakerVolumeCard", "valueText"), c.value) << c.volume;
  }
}

// The listen card shows only when the mode is window and a window is picked, and the isolation
// hint shows in every other case. The pick button shows only while idle and the listen card is
// hidden.
TEST_F(AudioMixerDrawerTest, AppListenCardFollowsTheModeTheWindowAndTheRecordingState) {
  struct Case {
    CaptureTargetMode mode;
    bool windowPicked;
    RecordingState state;
    bool listenCard, pickButton;
  };
  const Case cases[] = {
      {CaptureTargetMode::area, false, RecordingState::idle, false, true},
      {CaptureTargetMode::fullScreen, false, RecordingState::idle, false, true},
      {CaptureTargetMode::window, false, RecordingState::idle, false, true},
      {CaptureTargetMode::area, true, RecordingState::idle, false, true},
      {CaptureTargetMode::area, false, RecordingState::starting, false, false},
      {CaptureTargetMode::area, false, RecordingState::recording, false, false},
      {CaptureTargetMode::fullScreen, false, RecordingState::paused, false, false},
      {CaptureTargetMode::window, false, RecordingState::stopping, false, false},
      {CaptureTargetMode::window, true, RecordingState::idle, true, false},
      {CaptureTargetMode::window, true, RecordingState::recording, true, false},
  };
  for (const Case& c : cases) {
    // Each case clears or picks its own window so that it does not inherit the previous case's
    // choice.
    if (c.windowPicked) {
      pickWindow(u"Google Chrome"_s);
    } else {
      model->captureTarget().setSelectedWindow(std::nullopt);
    }
    // The mode is set after the window because pickWindow switches to window mode; setting it
    // first would make every case a window-mode case.
    model->captureTarget().setTargetMode(c.mode);
    model->session().setRecordingState(c.state);
    settle();
    // Only a label for the failure messages, made from the mode, the state and the pick flag.
    const auto label = static_cast<int>(c.mode) * 100 + static_cast<int>(c.state) * 10 + c.windowPicked;
    EXPECT_EQ(shown("listenVolumeCard"), c.listenCard) << label;
    EXPECT_EQ(shown("isolationHintCard"), !c.listenCard) << label;
    EXPECT_EQ(shown("pickWindowButton"), c.pickButton) << label;
    if (c.listenCard) {
      // The badge shows "Chrome", not the full app name "Google Chrome".
      EXPECT_EQ(text("listenVolumeCard", "badgeText"), u"Chrome"_s);
      EXPECT_EQ(text("listenVolumeCard", "cardTitle"), u"App Listen"_s);
    } else {
      EXPECT_EQ(text("isolationHintCard", "cardTitle"), u"App Audio Isolation"_s);
      EXPECT_EQ(text("isolationHintCard", "isolationHint"),
                u"In Area/Full mode, lower 'Speaker' on the right (Rec Volume stays 100%)"_s);
    }
  }
}

TEST_F(AudioMixerDrawerTest, ALongApplicationNameIsCutInTheBadge) {
  pickWindow(u"Visual Studio Code"_s);
  settle();
  // The badge keeps the first ten characters of "Visual Studio Code" and adds an ellipsis.
  EXPECT_EQ(text("listenVolumeCard", "badgeText"), u"Visual Stu…"_s);
}

// The click both switches to window mode and starts active picking. No window is selected yet, so
// the hint card stays.
TEST_F(AudioMixerDrawerTest, PickWindowStartsWindowPicking) {
  model->captureTarget().setTargetMode(CaptureTargetMode::area);
  settle();
  EXPECT_EQ(text("pickWindowButton", "pickWindowText"), u"Pick Window"_s);
  click("pickWindowButton");
  EXPECT_EQ(model->captureTarget().targetMode(), CaptureTargetMode::window);
  EXPECT_TRUE(model->captureTarget().isPickingWindowActively());
  settle();
  // Until a window is clicked the card keeps its hint.
  EXPECT_TRUE(shown("isolationHintCard"));
}

TEST_F(AudioMixerDrawerTest, ChipsSetTheirLevelsThroughTheModel) {
  pickWindow(u"Player"_s);
  settle();
  struct Case {
    const char* card;
    QString chip;
    double (AudioInputsModel::*level)() const;
    double expected;
  };
  const Case cases[] = {
      {"recordVolumeCard", u"150%"_s, &AudioInputsModel::recordingSystemVolume, 1.5},
      {"recordVolumeCard", u"200%"_s, &AudioInputsModel::recordingSystemVolume, 2.0},
      {"recordVolumeCard", u"100%"_s, &AudioInputsModel::recordingSystemVolume, 1.0},
      {"listenVolumeCard", u"15%"_s, &AudioInputsModel::lectureListenVolume, 0.15},
      {"listenVolumeCard", u"Mute"_s, &AudioInputsModel::lectureListenVolume, 0.0},
      {"listenVolumeCard", u"100%"_s, &AudioInputsModel::lectureListenVolume, 1.0},
      {"speakerVolumeCard", u"20%"_s, &AudioInputsModel::speakerVolume, 0.2},
      {"speakerVolumeCard", u"50%"_s, &AudioInputsModel::speakerVolume, 0.5},
      {"speakerVolumeCard", u"Mute"_s, &AudioInputsModel::speakerVolume, 0.0},
  };
  for (const Case& c : cases) {
    // The chip is looked up by its current title; a title that is not present gives nullptr.
    click(chip(c.card, c.chip));
    settle();
    EXPECT_DOUBLE_EQ((model->audio().*c.level)(), c.expected) << c.card << " " << c.chip.toStdString();
    EXPECT_EQ(litChip(c.card), c.chip) << c.card;
  }
  // The store holds the last rec volume chosen, 1.0 from the final record chip.
  EXPECT_DOUBLE_EQ(SettingsStore::shared().doubleValue(u"Brivora.recordingSystemVolume"_s), 1.0);
}

TEST_F(AudioMixerDrawerTest, ChipsAndThePickButtonAreNamedByTheirLabels) {
  model->captureTarget().setTargetMode(CaptureTargetMode::area);
  settle();
  EXPECT_EQ(accessibleName(item("pickWindowButton")), u"Pick Window"_s);
  pickWindow(u"Player"_s);
  settle();
  // Every chip of all three cards is checked, and the listen card only exists after a window is
  // picked.
  for (const char* card : {"recordVolumeCard", "listenVolumeCard", "speakerVolumeCard"}) {
    const QList<QQuickItem*> cardChips = chips(card);
    ASSERT_FALSE(cardChips.isEmpty()) << card;
    for (QQuickItem* chip : cardChips)
      EXPECT_EQ(accessibleName(chip), item("chipTitle", chip)->property("text").toString()) << card;
  }
  EXPECT_EQ(accessibleName(chip("listenVolumeCard", u"Mute"_s)), u"Mute"_s);
}

TEST_F(AudioMixerDrawerTest, SpeakerChipsSetTheOutputDeviceAndMuteItAtZero) {
  model->captureTarget().setTargetMode(CaptureTargetMode::area);
  settle();
  // Writes are cleared so that only the two clicks below are compared. A level chip writes unmuted
  // with its volume; Mute writes muted with no volume.
  harness.speaker.writes.clear();
  click(chip("speakerVolumeCard", u"20%"_s));
  click(chip("speakerVolumeCard", u"Mute"_s));
  EXPECT_EQ(harness.speaker.writes, (std::vector<SpeakerWrite>{{false, 0.2f}, {true, std::nullopt}}));
}

// On the 0 to 2 slider, the moves at 0.375, 0.5, 0.625 and 0.75 of the width give about 0.75, 1.0,
// 1.25 and 1.5. The stored setting is compared after every move, so a write only on release would
// fail.
TEST_F(AudioMixerDrawerTest, DraggingRecVolumeWritesTheSettingOnEveryChange) {
  std::vector<double> levels;
  drag("recordVolumeCard", 0.25, 0.75, [&] {
    levels.push_back(model->audio().recordingSystemVolume());
    EXPECT_DOUBLE_EQ(SettingsStore::shared().doubleValue(u"Brivora.recordingSystemVolume"_s), levels.back());
  });
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_NEAR(levels[1], 1.0, 0.1);
  EXPECT_NEAR(levels[2], 1.25, 0.1);
  EXPECT_NEAR(levels[3], 1.5, 0.1);
}

TEST_F(AudioMixerDrawerTest, DraggingAppListenSetsTheListeningLevel) {
  pickWindow(u"Player"_s);
  settle();
  // The moves land at 0.75, 0.6, 0.45 and 0.3 of the width, giving levels of about 0.6 at the
  // second move and 0.3 at the last.
  const std::vector<double> levels = levelsWhileDragging("listenVolumeCard", 0.9, 0.3, &AudioInputsModel::lectureListenVolume);
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_NEAR(levels[1], 0.6, 0.1);
  EXPECT_NEAR(levels[3], 0.3, 0.1);
}

TEST_F(AudioMixerDrawerTest, TheSpeakerSliderGoesThroughTheDeviceAndMutesAtItsLeftEnd) {
  harness.speaker.writes.clear();
  // The moves land at 0.375, 0.25, 0.125 and 0. The last level is exactly zero, and the device's
  // last write is a mute with no volume, while the first is an unmuted level.
  const std::vector<double> levels = levelsWhileDragging("speakerVolumeCard", 0.5, 0.0, &AudioInputsModel::speakerVolume);
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_NEAR(levels[1], 0.25, 0.1);
  EXPECT_DOUBLE_EQ(levels[3], 0.0);
  ASSERT_FALSE(harness.speaker.writes.empty());
  EXPECT_FALSE(harness.speaker.writes.front().muted);
  EXPECT_EQ(harness.speaker.writes.back(), (SpeakerWrite{true, std::nullopt}));
  settle();
  EXPECT_EQ(symbol("speakerVolumeCard"), u"speaker.slash.fill"_s);
}

// The language changes without reloading the drawer. Settling is enough for every text, including
// the chip titles, to switch.
TEST_F(AudioMixerDrawerTest, TextsFollowTheLanguageAtOnce) {
  model->captureTarget().setTargetMode(CaptureTargetMode::area);
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(text("recordVolumeCard", "cardTitle"), u"녹화 음량"_s);
  EXPECT_EQ(text("isolationHintCard", "cardTitle"), u"창 청취음 분리"_s);
  EXPECT_EQ(text("pickWindowButton", "pickWindowText"), u"창 선택으로 전환"_s);
  EXPECT_EQ(text("isolationHintCard", "isolationHint"), u"전체·영역 모드에선 우측 '스피커'를 줄이세요 (녹화 음량은 유지됨)"_s);
  EXPECT_EQ(text("speakerVolumeCard", "cardTitle"), u"스피커"_s);
  EXPECT_EQ(titles("speakerVolumeCard"), QStringList({u"무음"_s, u"20%"_s, u"50%"_s}));
  pickWindow(u"Player"_s);
  settle();
  EXPECT_EQ(text("listenVolumeCard", "cardTitle"), u"창 청취음"_s);
  model->preferences().setLanguage(AppLanguage::en);
  settle();
  EXPECT_EQ(text("speakerVolumeCard", "cardTitle"), u"Speaker"_s);
  EXPECT_EQ(text("recordVolumeCard", "cardTitle"), u"Rec Volume"_s);
}

// The drawer row of the whole bar, below its main row.
class MixerAndMicrophoneRowsTest : public ViewFixture {
 protected:
  // The whole control bar is loaded here, because the drawer rows and their collapse button belong
  // to it rather than to the drawer.
  void SetUp() override {
    ViewFixture::SetUp();
    model->preferences().setLanguage(AppLanguage::en);
    ASSERT_NO_FATAL_FAILURE(load(u"ControlBar.qml"_s));
  }
};

// Each drawer mode shows its own row and hides the other. Its content lies left of the collapse
// button, and the collapse button sets the drawer back to none.
TEST_F(MixerAndMicrophoneRowsTest, EachDrawerShowsInItsRowWithTheCollapseButtonLast) {
  struct Case {
    ControlDrawerMode drawer;
    const char* row;
    const char* content;
    const char* otherRow;
  };
  const Case cases[] = {
      {ControlDrawerMode::audioMixer, "expandedAudioSlidersRow", "audioMixerDrawer", "expandedMicrophoneRow"},
      {ControlDrawerMode::microphone, "expandedMicrophoneRow", "microphoneDrawer", "expandedAudioSlidersRow"},
  };
  for (const Case& c : cases) {
    model->session().setActiveDrawer(c.drawer);
    settle();
    ASSERT_TRUE(shown(c.row)) << c.row;
    EXPECT_FALSE(shown(c.otherRow)) << c.row;
    QQuickItem* content = item(c.content, item(c.row));
    QQuickItem* collapse = item("collapseDrawerButton", item(c.row));
    ASSERT_NE(content, nullptr) << c.row;
    ASSERT_NE(collapse, nullptr) << c.row;
    EXPECT_TRUE(content->isVisible());
    // The content's right edge in scene coordinates must be left of the collapse button's left
    // edge, which makes the button the last thing in the row.
    EXPECT_LT(content->mapToScene({content->width(), 0}).x(), collapse->mapToScene({0, 0}).x()) << c.row;
    EXPECT_GT(content->width(), 0);

    click(collapse);
    EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::none) << c.row;
    settle();
    EXPECT_FALSE(shown(c.row)) << c.row;
  }
}

}  // namespace
