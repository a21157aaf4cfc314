/*
 * Drives the AudioSection QML view through the session model and checks the symbols, colours,
 * labels and help texts of its system audio, mixer and microphone buttons. Each case sets model
 * state, calls settle() so the bindings update, and then reads properties of child items found by
 * object name under the loaded root. SetUp fixes the language to English before loading, so the
 * cases that switch to Korean set English again at the top of each iteration. The helpers read a
 * button's background item, that background's border grouped property as a plain QObject, and the
 * button's meter bars.
 */
#include "ViewFixture.h"
#include "model/session/SessionModel.h"

using namespace Qt::StringLiterals;

namespace {

// Reference colours compared with IsColour against the rendered items; gray's components also
// appear, at 0.4 alpha, as the off-state dot.
const QColor systemGreen = rgba(0.22, 0.88, 0.38);
const QColor mixerCyan = rgba(0.32, 0.90, 0.98);
const QColor micTeal = rgba(0.18, 0.90, 0.78);
const QColor gray = rgba(0.56, 0.56, 0.58);

class AudioSectionTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    model->preferences().setLanguage(AppLanguage::en);
    ASSERT_NO_FATAL_FAILURE(load(u"AudioSection.qml"_s));
  }

  // Looks up the button by object name and returns its QML background item, which stroke and
  // strokeWidth then read through the border property.
  QQuickItem* background(const char* button) const {
    return item(button)->property("background").value<QQuickItem*>();
  }
  QColor stroke(const char* button) const {
    return background(button)->property("border").value<QObject*>()->property("color").value<QColor>();
  }
  double strokeWidth(const char* button) const {
    return background(button)->property("border").value<QObject*>()->property("width").toDouble();
  }
  // Meter bars are the items named meterBar under the given button; the off-state test expects
  // sixteen of them.
  QList<QQuickItem*> bars(const char* button) const {
    return items("meterBar", item(button));
  }
  // Puts the capture target into window mode with a selected window, which the mixer-caption cases
  // use as their isolated state.
  void pickWindow() {
    WindowCandidate window;
    window.windowID = 7;
    window.ownerPID = 100;
    window.appName = u"Player"_s;
    model->captureTarget().setTargetMode(CaptureTargetMode::window);
    model->captureTarget().setSelectedWindow(window);
  }
};

TEST_F(AudioSectionTest, TheSystemAudioButtonShowsWhetherSystemAudioIsRecorded) {
  struct Case {
    bool on;
    QString symbol, label;
    QColor icon, labelColour, dot, fill, border;
  };
  // The first case is the on state and the second the off state; the dot and border are the same
  // hue at reduced alpha.
  const Case cases[] = {
      {true, u"speaker.wave.2.fill"_s, u"System Audio"_s, systemGreen, white(1), systemGreen, white(0.1),
       rgba(0.22, 0.88, 0.38, 0.45)},
      {false, u"speaker.slash.fill"_s, u"Audio Off"_s, gray, white(0.5), rgba(0.56, 0.56, 0.58, 0.4), white(0.04),
       white(0.08)}};
  // Each case sets the flag and settles before any property is read, so a case never sees the
  // previous case's bindings.
  for (const Case& c : cases) {
    model->audio().setIsSystemAudioEnabled(c.on);
    settle();
    QQuickItem* button = item("systemAudioButton");
    EXPECT_EQ(item("symbol", button)->property("name").toString(), c.symbol);
    EXPECT_THAT(colour(item("symbol", button)), IsColour(c.icon));
    EXPECT_EQ(text("systemAudioButton", "label"), c.label);
    EXPECT_THAT(colour(item("label", button)), IsColour(c.labelColour));
    EXPECT_THAT(colour(item("dot", button)), IsColour(c.dot));
    EXPECT_THAT(colour(background("systemAudioButton")), IsColour(c.fill));
    EXPECT_THAT(stroke("systemAudioButton"), IsColour(c.border));
  }
  // Checked once after the loop, in the English that SetUp set.
  EXPECT_EQ(help("systemAudioButton"), u"Click to toggle system audio recording ON/OFF"_s);
}

TEST_F(AudioSectionTest, AnOffSourceRestsItsMeterWhateverTheLevels) {
  // Sixteen levels at 0.9. While off, every bar rests at 2.4 high whatever the level; once on,
  // each bar's height is its level times 16, here 0.9 × 16 = 14.4.
  model->audio().setSystemAudioBars(std::vector<double>(16, 0.9));
  model->audio().setIsSystemAudioEnabled(false);
  ModelHarness::spin(150);  // past the bars' short animation
  const QList<QQuickItem*> off = bars("systemAudioButton");
  ASSERT_EQ(off.size(), 16);
  for (QQuickItem* bar : off) {
    EXPECT_DOUBLE_EQ(bar->height(), 2.4);
    EXPECT_THAT(colour(bar), IsColour(white(0.18)));
  }
  model->audio().setIsSystemAudioEnabled(true);
  ModelHarness::spin(150);
  for (QQuickItem* bar : bars("systemAudioButton")) EXPECT_DOUBLE_EQ(bar->height(), 0.9 * 16);
}

TEST_F(AudioSectionTest, TheMixerCaptionShowsTheListeningLevelOnlyWhileIsolated) {
  struct Case {
    bool window;
    bool systemAudio;
    double volume;
    QString english, korean, symbol;
  };
  // Only window mode with system audio on shows "App n%": 0.40 gives 40%, and 0.125 gives 12.5,
  // shown as 13%. A volume of 0.01 shows Muted. Full volume, area mode or system audio off all
  // fall back to Mixer with the slider symbol.
  const Case cases[] = {
      {false, true, 0.40, u"Mixer"_s, u"음량 믹서"_s, u"slider.horizontal.3"_s},
      {true, true, 0.40, u"App 40%"_s, u"앱 소리 40%"_s, u"headphones"_s},
      {true, true, 0.125, u"App 13%"_s, u"앱 소리 13%"_s, u"headphones"_s},
      {true, true, 0.01, u"App Muted"_s, u"앱 무음"_s, u"headphones"_s},
      {true, true, 1.0, u"Mixer"_s, u"음량 믹서"_s, u"slider.horizontal.3"_s},
      {true, false, 0.40, u"Mixer"_s, u"음량 믹서"_s, u"slider.horizontal.3"_s},
  };
  for (const Case& c : cases) {
    if (c.window) {
      pickWindow();
    } else {
      model->captureTarget().setTargetMode(CaptureTargetMode::area);
    }
    model->audio().setIsSystemAudioEnabled(c.systemAudio);
    model->audio().setLectureListenVolume(c.volume);
    // The language is reset each case because the previous iteration left it in Korean.
    model->preferences().setLanguage(AppLanguage::en);
    settle();
    // The streamed volume tags any failure with the case that caused it.
    EXPECT_EQ(text("mixerButton", "label"), c.english) << c.volume;
    EXPECT_EQ(item("symbol", item("mixerButton"))->property("name").toString(), c.symbol) << c.volume;
    model->preferences().setLanguage(AppLanguage::ko);
    settle();
    EXPECT_EQ(text("mixerButton", "label"), c.korean) << c.volume;
  }
}

TEST_F(AudioSectionTest, TheDrawerButtonsLightUpForTheirOpenDrawer) {
  struct Case {
    ControlDrawerMode drawer;
    QColor mixerFill;
    double mixerStroke;
    QColor mixerLabel;
    QColor micFill;
    double micStroke;
  };
  // Mic is off so that the microphone button's fill reflects only the drawer; white(0.05) is its
  // off fill, as seen in the none case.
  model->audio().setIsMicEnabled(false);
  // An open drawer tints its own button's fill and widens its stroke from 1 to 1.4, while the
  // other button keeps its resting look.
  const Case cases[] = {
      {ControlDrawerMode::none, white(0.08), 1, white(0.88), white(0.05), 1},
      {ControlDrawerMode::audioMixer, rgba(0.12, 0.44, 0.56, 0.8), 1.4, mixerCyan, white(0.05), 1},
      {ControlDrawerMode::microphone, white(0.08), 1, white(0.88), rgba(0.10, 0.42, 0.38, 0.68), 1.4},
  };
  for (const Case& c : cases) {
    model->session().setActiveDrawer(c.drawer);
    settle();
    EXPECT_THAT(colour(background("mixerButton")), IsColour(c.mixerFill));
    EXPECT_DOUBLE_EQ(strokeWidth("mixerButton"), c.mixerStroke);
    EXPECT_THAT(colour(item("label", item("mixerButton"))), IsColour(c.mixerLabel));
    EXPECT_THAT(colour(background("microphoneButton")), IsColour(c.micFill));
    EXPECT_DOUBLE_EQ(strokeWidth("microphoneButton"), c.micStroke);
  }
}

TEST_F(AudioSectionTest, TheMicrophoneButtonShowsTheMicrophoneState) {
  struct Case {
    bool on;
    QString english, korean, symbol;
    QColor icon, fill, border;
  };
  const Case cases[] = {
      {true, u"Mic On"_s, u"마이크 켜짐"_s, u"mic.fill"_s, micTeal, rgba(0.10, 0.35, 0.32, 0.45),
       rgba(0.18, 0.90, 0.78, 0.8)},
      {false, u"Mic Off"_s, u"마이크 꺼짐"_s, u"mic.slash.fill"_s, rgba(1.0, 0.27, 0.23, 0.82), white(0.05),
       white(0.09)}};
  for (const Case& c : cases) {
    model->audio().setIsMicEnabled(c.on);
    model->preferences().setLanguage(AppLanguage::en);
    settle();
    QQuickItem* button = item("microphoneButton");
    EXPECT_EQ(text("microphoneButton", "label"), c.english);
    EXPECT_EQ(item("symbol", button)->property("name").toString(), c.symbol);
    EXPECT_THAT(colour(item("symbol", button)), IsColour(c.icon));
    EXPECT_THAT(colour(background("microphoneButton")), IsColour(c.fill));
    EXPECT_THAT(stroke("microphoneButton"), IsColour(c.border));
    model->preferences().setLanguage(AppLanguage::ko);
    settle();
    EXPECT_EQ(text("microphoneButton", "label"), c.korean);
  }
}

TEST_F(AudioSectionTest, TheButtonsCallTheModelAlsoWhileRecording) {
  // Recording state is set first, so every click below is checked during a recording.
  model->session().setRecordingState(RecordingState::recording);
  model->audio().setIsSystemAudioEnabled(true);
  model->audio().setIsMicEnabled(false);
  settle();
  click("systemAudioButton");
  EXPECT_FALSE(model->audio().isSystemAudioEnabled());

  // The microphone button opens its drawer without changing the microphone state, which stays off.
  click("microphoneButton");
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::microphone);
  EXPECT_FALSE(model->audio().isMicEnabled());

  // The mixer replaces the microphone drawer in one step, then closes.
  click("mixerButton");
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::audioMixer);
  click("mixerButton");
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::none);
}

TEST_F(AudioSectionTest, HelpTextsFollowTheLanguage) {
  // The mixer help text is read in English before the switch; all three texts are then checked in
  // Korean.
  EXPECT_EQ(help("mixerButton"), u"Open 2nd-tier Volume Mixer (Rec Volume · App Listen · Speaker)"_s);
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(help("mixerButton"), u"클릭하면 하단에 2단 음량 믹서(녹화 음량 · 창 청취음 · 스피커) 슬라이더가 펼쳐집니다"_s);
  EXPECT_EQ(help("microphoneButton"),
            u"클릭하면 하단에 마이크 2단 메뉴(켜기/끄기 · 마이크 장치 선택 · 마이크 음량 슬라이더)가 열립니다"_s);
  EXPECT_EQ(help("systemAudioButton"), u"클릭하여 컴퓨터 내부 소리 녹음 켜기/끄기"_s);
}

}  // namespace
