/*
 * Tests the standalone audio mixer window, opened through the shell's window owner with the
 * workspace unlocked and English set. Its helpers search the window's item tree recursively by
 * object name, read texts, colours, preset titles and lit flags, and click presets or slider
 * positions in window coordinates, settling after each click. The tests set model values and check
 * how the three sections, the header meter and the window's size follow. Clicks are checked
 * against the model and the harness's speaker writes. The last test shows that the speaker volume
 * is read again each time the window is shown.
 */
#include "ShellFixture.h"
#include "ViewFixture.h"
#include "model/session/SessionModel.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The expected colours, compared through IsColour.
const QColor recordingGreen = rgba(0.28, 0.94, 0.48);
const QColor listenBlue = rgba(0.32, 0.86, 0.98);
const QColor litButtonBlue = rgba(0.35, 0.90, 1.00);
const QColor secondary = white(0.55);
const QColor meterGreen = rgba(0.24, 0.92, 0.44);
const QColor lime = rgba(0.78, 0.98, 0.32);

// A null item gives an invalid QColor, so a missing item fails the colour check instead of
// crashing it.
QColor colour(const QQuickItem* found) { return found ? found->property("color").value<QColor>() : QColor(); }

// The mixer window opened through the shell's window owner, in English,
// with the workspace unlocked.
class AudioMixerWindowTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    model->startupGate().setIsWorkspaceUnlocked(true);
    model->preferences().setLanguage(AppLanguage::en);
    // Set after the model was built, so only the opening can have read it.
    harness.speaker.output = SpeakerSetting{0.42f, false};
    windows->toggleAudioMixerWindow();
    // The last test checks that reopening returns this same window object.
    mixer = windows->window(SecondaryWindowKind::audioMixer);
    ASSERT_NE(mixer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mixer));
  }

  // Every click goes through clickAt, which calls this, so checks after a click see the settled
  // view.
  static void settle() { ModelHarness::spin(20); }

  // The search starts at `within` or at the window's root. A null `within` therefore searches the
  // whole window, including when item(textName, item(itemName)) is given an itemName that is
  // missing.
  QList<QQuickItem*> items(const char* objectName, QQuickItem* within = nullptr) const {
    QList<QQuickItem*> found;
    collect(within ? within : mixer->rootObject(), QString::fromLatin1(objectName), found);
    return found;
  }
  QQuickItem* item(const char* objectName, QQuickItem* within = nullptr) const {
    const QList<QQuickItem*> found = items(objectName, within);
    return found.isEmpty() ? nullptr : found.first();
  }
  // The text of the Text named `textName` within the item named `itemName`.
  QString text(const char* itemName, const char* textName) const {
    // A missing Text yields "<missing>", which shows up in the failure message.
    QQuickItem* found = item(textName, item(itemName));
    return found ? found->property("text").toString() : u"<missing>"_s;
  }
  // A missing item counts as not shown.
  bool shown(const char* objectName) const {
    QQuickItem* found = item(objectName);
    return found && found->isVisible();
  }
  QColor statusColour(const char* section) const { return colour(item("status", item(section))); }
  // The titles of the presets named `presetName`, and of those that are lit.
  QStringList titles(const char* presetName) const {
    QStringList found;
    for (QQuickItem* preset : items(presetName)) found << preset->property("title").toString();
    return found;
  }
  // The lit flag's name differs between kinds: the recording and speaker chips use "isSelected",
  // while the listening buttons use "active".
  QStringList litTitles(const char* presetName, const char* litProperty) const {
    QStringList lit;
    for (QQuickItem* preset : items(presetName))
      if (preset->property(litProperty).toBool()) lit << preset->property("title").toString();
    return lit;
  }
  QQuickItem* preset(const char* presetName, const QString& title) const {
    for (QQuickItem* found : items(presetName))
      if (found->property("title").toString() == title) return found;
    return nullptr;
  }
  // The ASSERT only returns from this helper when the preset is missing; the click lands at the
  // preset's centre.
  void clickPreset(const char* presetName, const QString& title) {
    QQuickItem* target = preset(presetName, title);
    ASSERT_NE(target, nullptr) << title.toStdString();
    clickAt(target, {target->width() / 2, target->height() / 2});
  }
  // Clicks the slider where its handle stands for `position` (0 ... 1).
  void clickSlider(const char* sliderName, double position) {
    // The handle's centre moves over availableWidth minus the handle's width, starting half a
    // handle after leftPadding. With a padding of 6, a handle of 20, an available width of 200 and
    // a position of 0.5, that gives 6 + 10 + 90 = 106.
    QQuickItem* slider = item(sliderName);
    ASSERT_NE(slider, nullptr) << sliderName;
    ASSERT_TRUE(slider->isVisible()) << sliderName;
    const double handle = slider->property("handle").value<QQuickItem*>()->width();
    const double track = slider->property("availableWidth").toDouble() - handle;
    clickAt(slider, {slider->property("leftPadding").toDouble() + handle / 2 + position * track, slider->height() / 2});
  }
  void clickAt(QQuickItem* target, QPointF point) {
    // mapToScene turns the item's point into window coordinates, which QTest::mouseClick takes for
    // this window.
    QTest::mouseClick(mixer, Qt::LeftButton, {}, target->mapToScene(point).toPoint());
    settle();
  }
  // Picks a window named Zoom in window mode, which is what makes the listening controls show.
  void pickWindow() {
    WindowCandidate window;
    window.windowID = 7;
    window.ownerPID = 100;
    window.appName = u"Zoom"_s;
    model->captureTarget().setTargetMode(CaptureTargetMode::window);
    model->captureTarget().setSelectedWindow(window);
    settle();
  }

  SecondaryWindow* mixer = nullptr;

 private:
  // Depth-first, each item before its children, so the results follow the QML child order.
  static void collect(QQuickItem* parent, const QString& objectName, QList<QQuickItem*>& found) {
    if (!parent) return;
    for (QQuickItem* child : parent->childItems()) {
      if (child->objectName() == objectName) found.append(child);
      collect(child, objectName, found);
    }
  }
};

// Presets light within 0.02 of their level, so 1.02 lights Default 100% and 1.05 lights nothing.
// The status always shows the percentage, in recording green.
TEST_F(AudioMixerWindowTest, RecordingPresetsLightWithinTheirReach) {
  struct Case {
    double volume;
    QString percent;
    QStringList lit;
  };
  const Case cases[] = {
      {1.0, u"100%"_s, {u"Default 100%"_s}},
      {1.02, u"102%"_s, {u"Default 100%"_s}},
      {1.05, u"105%"_s, {}},
      {1.3, u"130%"_s, {u"130%"_s}},
      {1.6, u"160%"_s, {u"160%"_s}},
      {2.0, u"200%"_s, {u"Max 200%"_s}},
  };
  EXPECT_EQ(titles("recordingPreset"), (QStringList{u"Default 100%"_s, u"130%"_s, u"160%"_s, u"Max 200%"_s}));
  for (const Case& c : cases) {
    model->audio().setRecordingSystemVolume(c.volume);
    settle();
    EXPECT_EQ(text("recordingGainSection", "status"), c.percent) << c.volume;
    EXPECT_EQ(litTitles("recordingPreset", "isSelected"), c.lit) << c.volume;
  }
  EXPECT_THAT(statusColour("recordingGainSection"), IsColour(recordingGreen));
}

// The volumes 1.3 and 0.5 light one chip in each row. Lit chips are green with black labels; the
// others are white at 0.1 with white labels at 0.85.
TEST_F(AudioMixerWindowTest, PresetChipsAreRecordingGreenOnlyWhileLit) {
  model->audio().setRecordingSystemVolume(1.3);
  model->audio().setSpeakerVolume(0.5);
  settle();
  for (const char* chips : {"recordingPreset", "speakerPreset"}) {
    for (QQuickItem* chip : items(chips)) {
      const bool lit = chip->property("isSelected").toBool();
      EXPECT_THAT(colour(chip->property("background").value<QQuickItem*>()),
                  IsColour(lit ? recordingGreen : white(0.1)));
      EXPECT_THAT(colour(item("label", chip)), IsColour(lit ? QColor(Qt::black) : white(0.85)));
    }
  }
}

// Choosing Max sets exactly 2.0, compared without tolerance, even while recording.
TEST_F(AudioMixerWindowTest, ChoosingMaxSetsExactlyTwoAlsoWhileRecording) {
  model->session().setRecordingState(RecordingState::recording);
  clickPreset("recordingPreset", u"Max 200%"_s);
  EXPECT_EQ(model->audio().recordingSystemVolume(), 2.0);
  EXPECT_EQ(text("recordingGainSection", "status"), u"200%"_s);
  clickPreset("recordingPreset", u"Default 100%"_s);
  EXPECT_EQ(model->audio().recordingSystemVolume(), 1.0);
}

TEST_F(AudioMixerWindowTest, TheRecordingSliderMovesInStepsOfFiveHundredths) {
  // The positions are the wanted levels halved. A level of 1.31 lands at 0.655 of the track and
  // snaps to the nearest step of 0.05, which is 1.30; 0.62 snaps to 0.60.
  clickSlider("recordingSlider", 1.31 / 2);
  EXPECT_NEAR(model->audio().recordingSystemVolume(), 1.3, 1e-9);
  EXPECT_EQ(litTitles("recordingPreset", "isSelected"), QStringList{u"130%"_s});
  clickSlider("recordingSlider", 0.62 / 2);
  EXPECT_NEAR(model->audio().recordingSystemVolume(), 0.6, 1e-9);
  EXPECT_EQ(text("recordingGainSection", "status"), u"60%"_s);
}

// The listening controls show only in window mode with a picked window; otherwise the notice and
// its pick button show instead. All four listening presets exist either way and are hidden with
// the controls.
TEST_F(AudioMixerWindowTest, TheListeningCardShowsItsControlsOnlyForAPickedWindow) {
  struct Case {
    CaptureTargetMode mode;
    bool picked;
    bool controls;
  };
  const Case cases[] = {
      {CaptureTargetMode::area, true, false},
      {CaptureTargetMode::fullScreen, true, false},
      {CaptureTargetMode::window, false, false},
      {CaptureTargetMode::window, true, true},
      {CaptureTargetMode::area, false, false},
  };
  for (const Case& c : cases) {
    // Each case first picks, then unpicks if the case has no window, and sets the mode last
    // because pickWindow forces window mode.
    pickWindow();
    if (!c.picked) model->captureTarget().setSelectedWindow(std::nullopt);
    model->captureTarget().setTargetMode(c.mode);
    settle();
    EXPECT_EQ(shown("windowModeNotice"), !c.controls);
    EXPECT_EQ(shown("pickWindowButton"), !c.controls);
    EXPECT_EQ(item("status", item("lectureAppIsolationSection"))->isVisible(), c.controls);
    EXPECT_EQ(shown("targetRow"), c.controls);
    EXPECT_EQ(shown("listeningSlider"), c.controls);
    EXPECT_EQ(items("listeningPreset").size(), 4);
    EXPECT_EQ(item("listeningPreset")->isVisible(), c.controls);
    if (c.controls) {
      EXPECT_EQ(text("lectureAppIsolationSection", "targetApp"), u"Target App: Zoom"_s);
    }
  }
}

TEST_F(AudioMixerWindowTest, PickWindowStartsWindowPicking) {
  model->captureTarget().setTargetMode(CaptureTargetMode::area);
  settle();
  EXPECT_EQ(text("windowModeNotice", "label"), u"Pick Window"_s);
  ASSERT_NO_FATAL_FAILURE(click(mixer, "pickWindowButton"));
  EXPECT_EQ(model->captureTarget().targetMode(), CaptureTargetMode::window);
  EXPECT_TRUE(model->captureTarget().isPickingWindowActively());
}

// At 0.01 or below, the status reads App Muted and the Mute button is lit. From 0.99 the 100%
// button is lit and the status turns secondary, while it still reads 99%. Lit buttons are blue
// with black labels.
TEST_F(AudioMixerWindowTest, TheListeningStatusAndButtonsFollowTheLevel) {
  struct Case {
    double volume;
    QString status;
    QColor colour;
    QStringList lit;
  };
  const Case cases[] = {
      {0.005, u"App Muted (0%)"_s, listenBlue, {u"Mute App (0%)"_s}},
      {0.01, u"App Muted (0%)"_s, listenBlue, {u"Mute App (0%)"_s}},
      {0.02, u"2%"_s, listenBlue, {}},
      {0.15, u"15%"_s, listenBlue, {u"15%"_s}},
      {0.4, u"40%"_s, listenBlue, {u"40%"_s}},
      {0.98, u"98%"_s, listenBlue, {}},
      {0.99, u"99%"_s, secondary, {u"100%"_s}},
  };
  pickWindow();
  EXPECT_EQ(titles("listeningPreset"), (QStringList{u"Mute App (0%)"_s, u"15%"_s, u"40%"_s, u"100%"_s}));
  for (const Case& c : cases) {
    model->audio().setLectureListenVolume(c.volume);
    settle();
    EXPECT_EQ(text("lectureAppIsolationSection", "status"), c.status) << c.volume;
    EXPECT_THAT(statusColour("lectureAppIsolationSection"), IsColour(c.colour)) << c.volume;
    EXPECT_EQ(litTitles("listeningPreset", "active"), c.lit) << c.volume;
    for (QQuickItem* button : items("listeningPreset")) {
      const bool lit = button->property("active").toBool();
      EXPECT_THAT(colour(button->property("background").value<QQuickItem*>()),
                  IsColour(lit ? litButtonBlue : white(0.09)));
      EXPECT_THAT(colour(item("label", button)), IsColour(lit ? QColor(Qt::black) : QColor(Qt::white)));
    }
  }
}

// The buttons set exact levels. The listening slider spans 0 to 1, so clicking at 0.7 gives about
// 0.7.
TEST_F(AudioMixerWindowTest, TheListeningButtonsAndSliderSetTheLevel) {
  pickWindow();
  clickPreset("listeningPreset", u"Mute App (0%)"_s);
  EXPECT_EQ(model->audio().lectureListenVolume(), 0.0);
  clickPreset("listeningPreset", u"40%"_s);
  EXPECT_EQ(model->audio().lectureListenVolume(), 0.4);
  clickSlider("listeningSlider", 0.7);
  EXPECT_NEAR(model->audio().lectureListenVolume(), 0.7, 0.01);
}

// Mute covers up to 0.01, and 0.011 reads 1%. 0.53 is too far from 50% to light it, and 1.0 lights
// nothing because no chip is at 100%.
TEST_F(AudioMixerWindowTest, TheSpeakerStatusAndChipsFollowTheDeviceVolume) {
  struct Case {
    double volume;
    QString status;
    QStringList lit;
  };
  const Case cases[] = {
      {0.01, u"Muted (0%)"_s, {u"Mute 0%"_s}},
      {0.011, u"1%"_s, {}},
      {0.2, u"20%"_s, {u"20%"_s}},
      {0.5, u"50%"_s, {u"50%"_s}},
      {0.53, u"53%"_s, {}},
      {1.0, u"100%"_s, {}},
  };
  EXPECT_EQ(titles("speakerPreset"), (QStringList{u"Mute 0%"_s, u"20%"_s, u"50%"_s}));
  for (const Case& c : cases) {
    model->audio().storeSpeakerVolume(c.volume);
    settle();
    EXPECT_EQ(text("speakerVolumeSection", "status"), c.status) << c.volume;
    EXPECT_EQ(litTitles("speakerPreset", "isSelected"), c.lit) << c.volume;
  }
  EXPECT_THAT(statusColour("speakerVolumeSection"), IsColour(white(0.85)));
}

// There is exactly one write per click: the 20% chip writes an unmuted 0.2, Mute writes muted with
// no volume, and the slider writes an unmuted level near 0.3.
TEST_F(AudioMixerWindowTest, SpeakerChipsAndSliderSetTheOutputDevice) {
  harness.speaker.writes.clear();
  clickPreset("speakerPreset", u"20%"_s);
  EXPECT_NEAR(model->audio().speakerVolume(), 0.2, 1e-9);
  clickPreset("speakerPreset", u"Mute 0%"_s);
  EXPECT_EQ(model->audio().speakerVolume(), 0.0);
  clickSlider("speakerSlider", 0.3);
  EXPECT_NEAR(model->audio().speakerVolume(), 0.3, 0.01);
  ASSERT_EQ(harness.speaker.writes.size(), 3u);
  EXPECT_EQ(harness.speaker.writes[0], (SpeakerWrite{false, 0.2f}));
  EXPECT_EQ(harness.speaker.writes[1], (SpeakerWrite{true, std::nullopt}));
  EXPECT_FALSE(harness.speaker.writes[2].muted);
  EXPECT_NEAR(harness.speaker.writes[2].volume.value_or(0), 0.3, 0.01);
}

// Sixteen bars are given but only the first eight are drawn, each 16 times its level in height.
// The raised eighth bar, 0.9, is drawn lime and the lower ones green. The meter is eight 3-wide
// bars with seven gaps of 2, which is 38.
TEST_F(AudioMixerWindowTest, TheHeaderMeterShowsTheFirstEightSystemBars) {
  std::vector<double> bars;
  for (int i = 0; i < 16; ++i) bars.push_back(0.3 + 0.05 * i);  // 0.3 ... 1.05, the eighth 0.65
  bars[7] = 0.9;
  model->audio().setSystemAudioBars(bars);
  model->audio().setIsSystemAudioEnabled(true);
  ModelHarness::spin(150);  // past the bars' short animation
  const QList<QQuickItem*> on = items("meterBar", item("headerMeter"));
  ASSERT_EQ(on.size(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(on[i]->height(), bars[static_cast<size_t>(i)] * 16, 1e-9) << i;
    EXPECT_THAT(colour(on[i]), IsColour(i == 7 ? lime : meterGreen)) << i;
    EXPECT_EQ(on[i]->width(), 3);
  }
  EXPECT_EQ(item("headerMeter")->width(), 8 * 3 + 7 * 2);

  // With system audio off, every bar drops to 2.4 high in white at 0.18, whatever its level.
  model->audio().setIsSystemAudioEnabled(false);
  ModelHarness::spin(150);
  const QList<QQuickItem*> off = items("meterBar", item("headerMeter"));
  ASSERT_EQ(off.size(), 8);
  for (QQuickItem* bar : off) {
    EXPECT_DOUBLE_EQ(bar->height(), 2.4);
    EXPECT_THAT(colour(bar), IsColour(white(0.18)));
  }
}

TEST_F(AudioMixerWindowTest, SwitchingTheLanguageRedrawsEveryTextAtOnce) {
  struct Texts {
    QString title, subtitle, meter, recording, listening, noticeTitle, notice, pick, speaker;
    QStringList recordingChips, speakerChips;
  };
  const Texts english{u"Volume Mixer (Rec Volume · App Listen · Speaker)"_s,
                      u"Mute or lower the recorded app in your speakers while recording crystal-clear full audio."_s,
                      u"Rec Input"_s,
                      u"1. Rec Volume (Saved Video Audio · Up to 200% Boost)"_s,
                      u"2. App Listen (Mute/Lower Only the Selected Window)"_s,
                      u"Available in Window Mode"_s,
                      u"Select a window in [Window] mode to mute or lower only that app in your speakers."_s,
                      u"Pick Window"_s,
                      u"3. Speaker (Default Output Volume)"_s,
                      {u"Default 100%"_s, u"130%"_s, u"160%"_s, u"Max 200%"_s},
                      {u"Mute 0%"_s, u"20%"_s, u"50%"_s}};
  const Texts korean{u"음량 믹서 (녹화 음량 · 창 청취음 · 스피커)"_s,
                     u"선택한 창 소리만 내 스피커에서 줄이거나 끄면서도, 영상 파일에는 크게 녹음합니다."_s,
                     u"녹음 입력 파형"_s,
                     u"1. 녹화 음량 (영상 파일에 저장될 소리 · 최대 200% 증폭)"_s,
                     u"2. 창 청취음 (선택한 창 소리만 내 스피커에서 줄이기/무음)"_s,
                     u"창 선택 모드에서 작동합니다"_s,
                     u"[창 선택]으로 녹화할 창(Zoom, Chrome 등)을 고르면 그 앱 소리만 내 스피커에서 끌 수 있습니다."_s,
                     u"창 선택하기"_s,
                     u"3. 스피커 (기본 출력 장치 전체 음량 조절)"_s,
                     {u"기본 100%"_s, u"130%"_s, u"160%"_s, u"최대 200%"_s},
                     {u"무음 0%"_s, u"20%"_s, u"50%"_s}};
  // The speaker is set to zero so that the closing Korean check reads its muted status.
  model->audio().setSpeakerVolume(0);
  // Korean comes first, so the English pass also checks switching back.
  for (const auto& [language, texts] : {std::pair{AppLanguage::ko, korean}, std::pair{AppLanguage::en, english}}) {
    model->preferences().setLanguage(language);
    settle();
    EXPECT_EQ(text("headerBar", "title"), texts.title);
    EXPECT_EQ(text("headerBar", "subtitle"), texts.subtitle);
    EXPECT_EQ(text("headerBar", "meterCaption"), texts.meter);
    EXPECT_EQ(text("recordingGainSection", "title"), texts.recording);
    EXPECT_EQ(text("lectureAppIsolationSection", "title"), texts.listening);
    EXPECT_EQ(text("windowModeNotice", "noticeTitle"), texts.noticeTitle);
    EXPECT_EQ(text("windowModeNotice", "noticeText"), texts.notice);
    EXPECT_EQ(text("windowModeNotice", "label"), texts.pick);
    EXPECT_EQ(text("speakerVolumeSection", "title"), texts.speaker);
    EXPECT_EQ(titles("recordingPreset"), texts.recordingChips);
    EXPECT_EQ(titles("speakerPreset"), texts.speakerChips);
  }
  // The listening texts show only after a window is picked, so they are checked here in Korean.
  model->preferences().setLanguage(AppLanguage::ko);
  model->audio().setLectureListenVolume(0);
  pickWindow();
  EXPECT_EQ(text("lectureAppIsolationSection", "status"), u"앱 무음 (0%)"_s);
  EXPECT_EQ(text("lectureAppIsolationSection", "targetApp"), u"대상 앱: Zoom"_s);
  EXPECT_EQ(titles("listeningPreset"), (QStringList{u"앱 무음 (0%)"_s, u"15%"_s, u"40%"_s, u"100%"_s}));
  EXPECT_EQ(text("speakerVolumeSection", "status"), u"무음 (0%)"_s);
}

// At every state the window is at least 580 by 480 and at least its root's implicit size, rounded
// up, and each card ends inside it. Showing the listening controls makes the window taller, and
// leaving window mode brings back the height it had with the notice.
TEST_F(AudioMixerWindowTest, TheWindowHoldsAllOfItsContent) {
  QQuickItem* view = mixer->rootObject();
  const auto holdsContent = [&] {
    EXPECT_GE(mixer->width(), 580);
    EXPECT_GE(mixer->height(), 480);
    EXPECT_GE(mixer->width(), std::ceil(view->implicitWidth()));
    EXPECT_GE(mixer->height(), std::ceil(view->implicitHeight()));
    for (const char* card : {"recordingGainSection", "lectureAppIsolationSection", "speakerVolumeSection"}) {
      QQuickItem* found = item(card);
      const QRectF inWindow = found->mapRectToScene({0, 0, found->width(), found->height()});
      EXPECT_LE(inWindow.right(), mixer->width()) << card;
      EXPECT_LE(inWindow.bottom(), mixer->height()) << card;
    }
  };
  model->captureTarget().setTargetMode(CaptureTargetMode::area);
  settle();
  holdsContent();
  const int withNotice = mixer->height();
  // The listening controls are taller than the notice they replace.
  pickWindow();
  holdsContent();
  EXPECT_GT(mixer->height(), withNotice);
  EXPECT_EQ(mixer->width(), 590);
  model->captureTarget().setTargetMode(CaptureTargetMode::area);
  settle();
  EXPECT_EQ(mixer->height(), withNotice);
}

// A change made while the window is hidden is not read. Showing the same window again reads the
// new 0.6 and shows 60%.
TEST_F(AudioMixerWindowTest, TheSpeakerVolumeIsReadEachTimeTheWindowComesOnScreen) {
  EXPECT_NEAR(model->audio().speakerVolume(), 0.42, 1e-6);
  EXPECT_EQ(text("speakerVolumeSection", "status"), u"42%"_s);

  windows->toggleAudioMixerWindow();
  ASSERT_FALSE(mixer->isVisible());
  harness.speaker.output = SpeakerSetting{0.6f, false};
  settle();
  EXPECT_NEAR(model->audio().speakerVolume(), 0.42, 1e-6);

  windows->toggleAudioMixerWindow();
  EXPECT_EQ(windows->window(SecondaryWindowKind::audioMixer), mixer);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mixer));
  EXPECT_NEAR(model->audio().speakerVolume(), 0.6, 1e-6);
  EXPECT_EQ(text("speakerVolumeSection", "status"), u"60%"_s);
}

}  // namespace
