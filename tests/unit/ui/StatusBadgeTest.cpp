/*
 * Tests the recording status badge by setting the session, automation, audio, live and
 * capture-target models, then reading the QML items by object name after each settle. The fixture
 * loads StatusBadge.qml in English. recording() sets a state and settles, so the badge's bindings
 * have caught up before any check. Table-driven cases cover which group shows for each state and
 * arming, the state label and its colour, the audio chips and meter, and the live, listening and
 * silence chips. A parameterised suite walks the states in both languages through an accessibility
 * audit, and checks that the system sound's state is named in words.
 */
#include "AccessibilityAudit.h"
#include "ViewFixture.h"
#include "WalkedInBothLanguages.h"

#include "core/Localization.h"
#include "live/LiveSettings.h"
#include "model/session/SessionModel.h"

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Orange marks the paused state label. Yellow is the live dot for congested, connecting and failed
// links, leaving its own colour to a good link.
const QColor orange = rgba(1.0, 0.62, 0.04);
const QColor yellow = rgba(1.0, 0.84, 0.04);

class StatusBadgeTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    model->preferences().setLanguage(AppLanguage::en);
    ASSERT_NO_FATAL_FAILURE(load(u"StatusBadge.qml"_s));
  }
  void recording(RecordingState state = RecordingState::recording) {
    model->session().setRecordingState(state);
    settle();
  }
};

TEST_F(StatusBadgeTest, OneOfThreeContentsOrNoneIsShown) {
  // Recording or paused shows the recording group whatever is armed. Idle or starting with sound
  // armed shows the standby text. An armed schedule shows the armed group only when it has a
  // status text: the same schedule without text shows nothing. With nothing armed, neither group
  // shows.
  struct Case {
    RecordingState state;
    bool soundArmed;
    bool scheduleArmed;
    std::optional<QString> scheduleText;
    bool recordingShown;
    bool armedShown;
    QString armedText;
  };
  const QString standby = u"AI Standby (Auto-records when audio starts)"_s;
  const Case cases[] = {
      {RecordingState::recording, true, false, std::nullopt, true, false, {}},
      {RecordingState::paused, false, false, std::nullopt, true, false, {}},
      {RecordingState::idle, true, false, std::nullopt, false, true, standby},
      {RecordingState::starting, true, false, std::nullopt, false, true, standby},
      {RecordingState::idle, false, true, u"Next 10:00"_s, false, true, u"Next 10:00"_s},
      {RecordingState::idle, false, true, std::nullopt, false, false, {}},
      {RecordingState::idle, false, false, std::nullopt, false, false, {}},
  };
  // No timetable: arming the schedule must not start a recording here.
  model->automation().setScheduleSlots({});
  for (const Case& c : cases) {
    // The two automations exclude each other; the status text comes last
    // since arming composes it anew.
    model->automation().setIsAISoundAutoArmed(c.soundArmed);
    model->automation().setIsScheduleArmed(c.scheduleArmed);
    model->automation().setNextScheduleStatusText(c.scheduleText);
    model->session().setRecordingState(c.state);
    settle();
    // The state is streamed as an int so a failing case in the table can be told apart.
    EXPECT_EQ(shown("recordingGroup"), c.recordingShown) << static_cast<int>(c.state);
    EXPECT_EQ(shown("armedGroup"), c.armedShown) << static_cast<int>(c.state);
    if (c.armedShown) {
      EXPECT_EQ(text("armedGroup", "armedText"), c.armedText);
      EXPECT_EQ(text("armedGroup", "awakeText"), u"• Awake ON"_s);
    }
  }
}

// Pause wins over the sound trigger: the third case sets aiTriggered yet expects "PAUSED". Only
// that label has a Korean form, while "REC" and "AI REC" read the same in both languages.
TEST_F(StatusBadgeTest, TheStateLabelNamesPauseBeforeTheSoundTrigger) {
  struct Case {
    RecordingState state;
    bool aiTriggered;
    QString english, korean;
    QColor colour;
  };
  const Case cases[] = {{RecordingState::recording, false, u"REC"_s, u"REC"_s, rgba(1.0, 0.38, 0.34)},
                        {RecordingState::recording, true, u"AI REC"_s, u"AI REC"_s, rgba(1.0, 0.38, 0.34)},
                        {RecordingState::paused, true, u"PAUSED"_s, u"일시정지"_s, orange}};
  for (const Case& c : cases) {
    // The language goes back to English on each pass because the previous pass ended in Korean.
    model->automation().setIsCurrentRecordingAITriggered(c.aiTriggered);
    model->preferences().setLanguage(AppLanguage::en);
    recording(c.state);
    EXPECT_EQ(text("recordingGroup", "stateLabel"), c.english);
    EXPECT_THAT(colour(item("stateLabel")), IsColour(c.colour));
    model->preferences().setLanguage(AppLanguage::ko);
    settle();
    EXPECT_EQ(text("recordingGroup", "stateLabel"), c.korean);
  }
}

// The expected text comes from the model's own formattedElapsed, so the test checks the binding,
// not the format. Moving from 75 to 76 seconds shows that the text follows a change.
TEST_F(StatusBadgeTest, TheElapsedTimeFollowsTheModel) {
  model->session().setElapsedSeconds(75);
  recording();
  EXPECT_EQ(text("recordingGroup", "elapsedText"), model->session().formattedElapsed());
  model->session().setElapsedSeconds(76);
  settle();
  EXPECT_EQ(text("recordingGroup", "elapsedText"), model->session().formattedElapsed());
}

// The chips need the bar collapsed. With the mic on, micText reads "Mic On".
TEST_F(StatusBadgeTest, TheAudioChipsShowOnlyWhileTheBarIsCollapsed) {
  recording();
  model->audio().setIsMicEnabled(true);
  model->session().setIsRecordingBarCollapsed(false);
  settle();
  EXPECT_FALSE(shown("audioChips"));
  model->session().setIsRecordingBarCollapsed(true);
  settle();
  EXPECT_TRUE(shown("audioChips"));
  EXPECT_EQ(text("audioChips", "micText"), u"Mic On"_s);
}

TEST_F(StatusBadgeTest, TheBadgeMeterShowsAtMostFiveBars) {
  recording();
  model->session().setIsRecordingBarCollapsed(true);
  // Each pair is a count of meter values and the bars expected. 16 values give 5 bars, the cap,
  // while 3 values give 3, so below the cap each value gets its own bar.
  const std::pair<size_t, int> cases[] = {{16, 5}, {3, 3}};
  for (const auto& [values, bars] : cases) {
    model->audio().setSystemAudioBars(std::vector<double>(values, 0.5));
    settle();
    EXPECT_EQ(items("meterBar", item("badgeMeter")).size(), bars);
  }
}

TEST_F(StatusBadgeTest, TheLiveChipShowsTheLinkAndNeverCallsAFailedLinkLive) {
  struct Case {
    LiveSignalQuality quality;
    QColor dot;
    QString text;
  };
  // A failed link never reads "LIVE". With a reason, the chip shows that reason. With an empty
  // reason, it falls back to "Live broadcast failed".
  const Case cases[] = {{LiveSignalQuality(LiveSignalQuality::State::good), rgba(0.22, 0.94, 0.46), u"📡 LIVE Good"_s},
                        {LiveSignalQuality(LiveSignalQuality::State::congested), yellow, u"📡 LIVE Slow"_s},
                        {LiveSignalQuality(LiveSignalQuality::State::connecting), yellow, u"📡 LIVE Connecting…"_s},
                        {LiveSignalQuality::failed(u"Server closed the connection"_s), yellow,
                         u"📡 Server closed the connection"_s},
                        {LiveSignalQuality::failed({}), yellow, u"📡 Live broadcast failed"_s}};
  recording();
  model->live().setIsLiveStreaming(true);
  for (const Case& c : cases) {
    model->live().setLiveSignalQuality(c.quality);
    settle();
    EXPECT_TRUE(shown("liveChip"));
    EXPECT_THAT(colour(item("liveDot")), IsColour(c.dot)) << c.text.toStdString();
    EXPECT_EQ(text("liveChip", "liveText"), c.text);
  }
  // Ending the stream hides the chip even though a signal quality is still set.
  model->live().setIsLiveStreaming(false);
  settle();
  EXPECT_FALSE(shown("liveChip"));
}

TEST_F(StatusBadgeTest, TheListeningLevelReadsMutedUpToOnePercent) {
  // A picked window in window mode, with system audio on, is set up so the listening chip shows.
  WindowCandidate window;
  window.windowID = 7;
  window.ownerPID = 100;
  model->captureTarget().setTargetMode(CaptureTargetMode::window);
  model->captureTarget().setSelectedWindow(window);
  model->audio().setIsSystemAudioEnabled(true);
  recording();
  // The boundary sits at 1%: 0.01 reads "Muted", while 0.02 already reads "2%" and 0.5 reads
  // "50%". Korean has its own wording for the muted case.
  const std::pair<double, QString> cases[] = {
      {0.01, u"🎧 App Muted"_s}, {0.02, u"🎧 App 2%"_s}, {0.5, u"🎧 App 50%"_s}};
  for (const auto& [volume, expected] : cases) {
    model->audio().setLectureListenVolume(volume);
    settle();
    EXPECT_TRUE(shown("listeningChip"));
    EXPECT_EQ(text("listeningChip", "listeningText"), expected);
  }
  model->preferences().setLanguage(AppLanguage::ko);
  model->audio().setLectureListenVolume(0.01);
  settle();
  EXPECT_EQ(text("listeningChip", "listeningText"), u"🎧 앱 무음·녹음중"_s);
}

// With a 30 s timeout, 4 silent seconds keep the chip hidden and 5 show "5s / 30s", so the
// countdown appears from five seconds on.
TEST_F(StatusBadgeTest, TheSilenceCountdownStartsAtFiveSeconds) {
  model->automation().setIsCurrentRecordingAITriggered(true);
  model->automation().setAiSilenceTimeoutSeconds(30);
  recording();
  model->automation().setAiSilentSeconds(4);
  settle();
  EXPECT_FALSE(shown("silenceChip"));
  model->automation().setAiSilentSeconds(5);
  settle();
  EXPECT_TRUE(shown("silenceChip"));
  EXPECT_EQ(text("silenceChip", "silenceText"), u"✨ Silence 5s / 30s"_s);
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(text("silenceChip", "silenceText"), u"✨ 무음 5초 / 30초"_s);
}

// With no window picked, the generic standby text shows even in window mode. Any picked window,
// even a default-built WindowCandidate, switches to the window wording.
TEST_F(StatusBadgeTest, TheStandbyTextNamesAPickedWindowOnly) {
  model->automation().setIsAISoundAutoArmed(true);
  model->captureTarget().setTargetMode(CaptureTargetMode::window);
  model->captureTarget().setSelectedWindow(std::nullopt);
  settle();
  EXPECT_EQ(text("armedGroup", "armedText"), u"AI Standby (Auto-records when audio starts)"_s);
  model->captureTarget().setSelectedWindow(WindowCandidate{});
  settle();
  EXPECT_EQ(text("armedGroup", "armedText"), u"AI Standby (Auto-records when selected window plays audio)"_s);
}

// The badge is rendered with the bar collapsed and live on, so the extra chips are drawn, and less
// than 5% of the result may be black.
TEST_F(StatusBadgeTest, TheBadgeRendersWithoutShaderEffects) {
  model->session().setIsRecordingBarCollapsed(true);
  model->live().setIsLiveStreaming(true);
  recording();
  EXPECT_LT(blackShare(), 0.05);
}

// The badge walked as a screen reader walks it in each of its states, in
// both languages: every text it shows on the bus, and the system sound's
// state, shown only by its symbol, in words.
using StatusBadgeAccessibilityTest = WalkedInBothLanguages<StatusBadgeTest>;

// The cases build on each other: each enter() starts from what the previous case left. For
// example, "the link failed" only changes the quality of the stream turned on in the case before,
// so the order of the cases matters.
TEST_P(StatusBadgeAccessibilityTest, EachStateIsRead) {
  WindowCandidate window;
  window.windowID = 7;
  window.ownerPID = 100;
  struct Case {
    const char* name;
    std::function<void()> enter;
    // What the state shows, so that no walk passes on an empty capsule.
    std::vector<const char*> shows;
  };
  // Each case lists the parts that must be shown, so an audit never passes on an empty badge.
  const Case cases[] = {
      {"recording", [&] { recording(); }, {"recordingGroup"}},
      {"recording, the bar collapsed",
       [&] {
         model->session().setIsRecordingBarCollapsed(true);
         model->audio().setIsMicEnabled(true);
       },
       {"recordingGroup", "audioChips"}},
      {"paused, the system sound off",
       [&] {
         model->audio().setIsSystemAudioEnabled(false);
         recording(RecordingState::paused);
       },
       {"recordingGroup", "audioChips"}},
      {"started by sound, live behind the shield, a window's sound kept, silent",
       [&] {
         model->audio().setIsSystemAudioEnabled(true);
         model->captureTarget().setTargetMode(CaptureTargetMode::window);
         model->captureTarget().setSelectedWindow(window);
         model->audio().setLectureListenVolume(0.5);
         model->automation().setIsCurrentRecordingAITriggered(true);
         model->automation().setAiSilentSeconds(6);
         model->live().setIsLiveStreaming(true);
         model->live().setLiveSignalQuality(LiveSignalQuality(LiveSignalQuality::State::good));
         model->live().setIsPrivacyShieldActive(true);
         recording();
       },
       {"liveChip", "shieldChip", "listeningChip", "silenceChip"}},
      {"the link failed", [&] { model->live().setLiveSignalQuality(LiveSignalQuality::failed({})); }, {"liveChip"}},
      {"waiting for sound",
       [&] {
         model->live().setIsLiveStreaming(false);
         model->automation().setIsAISoundAutoArmed(true);
         // With the stream off and the state idle, only the armed group is left to show.
         recording(RecordingState::idle);
       },
       {"armedGroup"}},
      {"waiting for the timetable",
       [&] {
         model->automation().setScheduleSlots({});
         model->automation().setIsAISoundAutoArmed(false);
         model->automation().setIsScheduleArmed(true);
         model->automation().setNextScheduleStatusText(u"Next 10:00"_s);
       },
       {"armedGroup"}},
  };
  for (const Case& c : cases) {
    c.enter();
    settle();
    // ASSERT stops the walk when an expected part is hidden. faults() must be empty for the state
    // to count as read.
    for (const char* part : c.shows) ASSERT_TRUE(shown(part)) << c.name << ": " << part;
    EXPECT_EQ(faults(), "") << c.name;
  }
}

// For each system-audio setting, the audit has to find an element whose name is the translated
// word, "System Audio" or "Audio Off".
TEST_P(StatusBadgeAccessibilityTest, TheSystemSoundSaysWhetherItIsRecorded) {
  model->session().setIsRecordingBarCollapsed(true);
  recording();
  for (bool on : {true, false}) {
    model->audio().setIsSystemAudioEnabled(on);
    settle();
    const QString said = on ? ::tr(u"컴퓨터 소리"_s, u"System Audio"_s) : ::tr(u"소리 꺼짐"_s, u"Audio Off"_s);
    EXPECT_NE(AccessibilityAudit::named(view.get(), said), nullptr) << on;
  }
}

// bothLanguages() supplies the parameters and languageName names each instance.
INSTANTIATE_TEST_SUITE_P(BothLanguages, StatusBadgeAccessibilityTest, bothLanguages(), languageName);

}  // namespace
