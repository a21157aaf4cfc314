/*
 * Exercises the live-streaming drawer view against a model whose live state, configuration,
 * language and shortcuts each test sets directly. The fixture loads LiveStreamDrawer.qml with the
 * master clock stopped and English chosen. Its helpers push a changed config or a streaming state
 * into the model, then call settle so bindings update before items are read. Assertions find items
 * by object name and check symbols, colours, texts and help strings in English and Korean, and
 * they check that clicks write back to the model and the settings store. Most tests loop over a
 * case table and stream the case name or values into each failure message.
 */
#include "ViewFixture.h"

#include "core/SettingsStore.h"
#include "live/LiveSettings.h"
#include "model/session/SessionModel.h"
#include "model/shortcuts/ShortcutManager.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Expected colours compared through IsColour: red, yellow and gray colour the status dot, orange
// marks a missing key, liveGreen a valid key or an active local copy, and amber the active shield.
const QColor liveGreen = rgba(0.28, 0.94, 0.5);
const QColor orange = rgba(1.0, 0.62, 0.04);
const QColor yellow = rgba(1.0, 0.84, 0.04);
const QColor red = rgba(1.0, 0.27, 0.23);
const QColor gray = rgba(0.56, 0.56, 0.58);
const QColor amber = rgba(1.0, 0.78, 0.22);

// Each test gets a fresh fixture, so state changed by one test never leaks into the next.
class LiveStreamDrawerTest : public ViewFixture {
 protected:
  // The base SetUp must run first so that model exists. The clock is stopped and the language set
  // before the load, so the first texts read are English and the elapsed time stays fixed.
  void SetUp() override {
    ViewFixture::SetUp();
    // The broadcast's time is what each case sets, not what the clock adds.
    model->findChild<QTimer*>(u"masterClock"_s)->stop();
    model->preferences().setLanguage(AppLanguage::en);
    ASSERT_NO_FATAL_FAILURE(load(u"LiveStreamDrawer.qml"_s));
  }

  // Reads the current config, lets the caller edit the copy and writes it back whole. Fields the
  // lambda leaves alone keep their earlier values, including values from a previous loop
  // iteration.
  void configure(const std::function<void(LiveStreamConfig&)>& change) {
    LiveStreamConfig config = model->live().liveConfig();
    change(config);
    model->live().setLiveConfig(config);
    settle();
  }
  // The defaults reset bitrate and elapsed time on every call. A case that omits them therefore
  // shows no bitrate suffix and zero time rather than values left over from the previous case.
  void streaming(const LiveSignalQuality& quality, int bitrate = 0, int elapsed = 0) {
    model->live().setIsLiveStreaming(true);
    model->live().setLiveSignalQuality(quality);
    model->live().setLiveBitrateKbps(bitrate);
    model->live().setLiveElapsedSeconds(elapsed);
    settle();
  }
  QQuickItem* background(const char* button) const {
    return item(button)->property("background").value<QQuickItem*>();
  }
  // Reads the colour of the background's border group, for comparing button outlines.
  QColor stroke(const char* button) const {
    return background(button)->property("border").value<QObject*>()->property("color").value<QColor>();
  }
  // The icon is a child item named "symbol" inside the button, and its icon name sits in the name
  // property.
  QString symbol(const char* button) const { return item("symbol", item(button))->property("name").toString(); }
  QColor symbolColour(const char* button) const { return colour(item("symbol", item(button))); }
  // Maps the item's top-left corner into scene coordinates, so items under different parents can
  // be ordered left to right.
  static double sceneX(const QQuickItem* found) { return found->mapToScene({0, 0}).x(); }
};

TEST_F(LiveStreamDrawerTest, TheStreamKeyButtonCountsOnlyAPrimaryKeyWithMoreThanWhiteSpace) {
  struct Case {
    const char* name;
    QString key;
    bool dual;
    QString symbol;
    QColor colour;
    QString english, korean;
  };
  // A whitespace-only primary key counts as no key even with dual streaming on. A key padded with
  // spaces counts. The "+1" suffix appears only when dual streaming is on and the primary key is
  // valid.
  const Case cases[] = {
      {"no key", {}, false, u"key.fill"_s, orange, u"Set Stream Key…"_s, u"스트림 키 등록…"_s},
      {"only white space", u"  \n\t \n"_s, true, u"key.fill"_s, orange, u"Set Stream Key…"_s, u"스트림 키 등록…"_s},
      {"key", u"abcd-1234"_s, false, u"checkmark.seal.fill"_s, liveGreen, u"CHZZK"_s, u"치지직"_s},
      {"key, dual", u" abcd-1234 "_s, true, u"checkmark.seal.fill"_s, liveGreen, u"CHZZK +1"_s, u"치지직 +1"_s},
  };
  // Each iteration reconfigures on top of the previous case's config.
  for (const Case& c : cases) {
    configure([&](LiveStreamConfig& config) {
      config.destinations[0].platform = StreamingPlatform::chzzk;
      config.destinations[0].streamKey = c.key;
      config.enableDualStream = c.dual;
      config.destinations[1].streamKey = u"second"_s;  // never makes up for a missing first key
    });
    // Resets to English because the previous iteration ended in Korean.
    model->preferences().setLanguage(AppLanguage::en);
    settle();
    EXPECT_EQ(symbol("streamKeyButton"), c.symbol) << c.name;
    EXPECT_THAT(symbolColour("streamKeyButton"), IsColour(c.colour)) << c.name;
    EXPECT_EQ(text("streamKeyButton", "label"), c.english) << c.name;
    model->preferences().setLanguage(AppLanguage::ko);
    settle();
    EXPECT_EQ(text("streamKeyButton", "label"), c.korean) << c.name;
  }
}

TEST_F(LiveStreamDrawerTest, GoingLiveWithABlankKeyOpensTheSetupInsteadOfStarting) {
  int setupRequests = 0;
  // Counts requests to open the setup window instead of opening one.
  model->onRequestOpenLiveSetupWindow = [&] { ++setupRequests; };
  configure([](LiveStreamConfig& config) { config.destinations[0].streamKey = u"   \n"_s; });
  // A blank key does not change the button's label; only the click behaves differently.
  EXPECT_EQ(text("goLiveButton", "label"), u"Go Live"_s);
  // One click asks for setup once, shows the paste-your-key toast and leaves streaming off.
  click("goLiveButton");
  EXPECT_EQ(setupRequests, 1);
  EXPECT_EQ(model->session().statusToastMessage(), u"Please paste your Stream Key once to start streaming!"_s);
  EXPECT_FALSE(model->live().isLiveStreaming());

  // The stream key and settings buttons use the same setup request, so the count goes to 2 and
  // then 3.
  click("streamKeyButton");
  EXPECT_EQ(setupRequests, 2);
  click("liveSettingsButton");
  EXPECT_EQ(setupRequests, 3);
}

TEST_F(LiveStreamDrawerTest, TheLocalCopyToggleStoresTheWholeConfiguration) {
  configure([](LiveStreamConfig& config) {
    config.recordLocalBackupWhileLive = true;
    config.destinations[0].platform = StreamingPlatform::twitch;
    config.videoBitrateKbps = 6000;
  });
  // Snapshot taken after configure, so the whole-config comparison also covers the platform and
  // bitrate set above.
  const LiveStreamConfig before = model->live().liveConfig();
  struct Case {
    bool on;
    QString symbol;
    QColor foreground;
  };
  // Order matters: the flag starts true, so the first click turns it off and the second turns it
  // back on.
  const Case cases[] = {{false, u"circle"_s, white(0.62)}, {true, u"checkmark.circle.fill"_s, liveGreen}};
  for (const Case& c : cases) {
    click("localCopyButton");
    settle();
    EXPECT_EQ(model->live().liveConfig().recordLocalBackupWhileLive, c.on);
    LiveStreamConfig expected = before;
    expected.recordLocalBackupWhileLive = c.on;
    // Equality of the whole config shows that the toggle touches no other field.
    EXPECT_EQ(model->live().liveConfig(), expected) << "only that field changes";
    // Decodes what the settings store holds under the versioned key, proving the toggle was
    // persisted and not only held in memory.
    const auto stored = LiveStreamConfig::decode(SettingsStore::shared().data(u"Brivora.liveConfig.v1"_s).value_or(""));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->recordLocalBackupWhileLive, c.on);
    EXPECT_EQ(symbol("localCopyButton"), c.symbol);
    EXPECT_THAT(colour(item("label", item("localCopyButton"))), IsColour(c.foreground));
    EXPECT_THAT(symbolColour("localCopyButton"), IsColour(c.foreground));
  }
  // Checked once after the loop, with English still active.
  EXPECT_EQ(text("localCopyButton", "label"), u"Simul-Rec"_s);
  EXPECT_EQ(help("localCopyButton"), u"Simultaneously save a clean local MP4 copy while streaming"_s);
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(text("localCopyButton", "label"), u"MP4 동시저장"_s);
  EXPECT_EQ(help("localCopyButton"), u"라이브 송출과 동시에 내 컴퓨터 저장 폴더에도 깨끗한 원본 MP4를 자동 백업합니다"_s);
}

TEST_F(LiveStreamDrawerTest, TheBroadcastGroupSwitchesToTheStreamingLook) {
  const char* notStreaming[] = {"goLiveButton", "streamKeyButton", "localCopyButton"};
  const char* whileStreaming[] = {"endLiveButton", "statusBlock"};
  const char* always[] = {"privacyShieldButton", "webcamButton", "liveSettingsButton"};
  // Going off, on and off again checks both directions of the switch.
  for (bool live : {false, true, false}) {
    model->live().setIsLiveStreaming(live);
    settle();
    for (const char* name : notStreaming) EXPECT_EQ(shown(name), !live) << name;
    for (const char* name : whileStreaming) EXPECT_EQ(shown(name), live) << name;
    for (const char* name : always) EXPECT_TRUE(shown(name)) << name;
  }
}

// 75 elapsed seconds make 1 minute 15 seconds, so every line starts "LIVE 01:15".
TEST_F(LiveStreamDrawerTest, TheStatusLineShowsTheLinkState) {
  struct Case {
    LiveSignalQuality quality;
    QColor dot;
    QString english, korean;
  };
  // A failure message is shown verbatim in both languages. An empty message falls back to the
  // localised failure text. The dot colour for "good" differs slightly from liveGreen.
  const Case cases[] = {
      {LiveSignalQuality(LiveSignalQuality::State::idle), gray, u"LIVE 01:15 • Idle"_s, u"LIVE 01:15 • 대기"_s},
      {LiveSignalQuality(LiveSignalQuality::State::connecting), yellow, u"LIVE 01:15 • Connecting…"_s,
       u"LIVE 01:15 • 연결 중…"_s},
      {LiveSignalQuality(LiveSignalQuality::State::good), rgba(0.22, 0.94, 0.46), u"LIVE 01:15 • Good"_s,
       u"LIVE 01:15 • 양호"_s},
      {LiveSignalQuality(LiveSignalQuality::State::congested), yellow, u"LIVE 01:15 • Slow"_s, u"LIVE 01:15 • 지연"_s},
      {LiveSignalQuality(LiveSignalQuality::State::reconnecting), yellow, u"LIVE 01:15 • Reconnecting…"_s,
       u"LIVE 01:15 • 재연결 중…"_s},
      {LiveSignalQuality::failed(u"Server closed the connection"_s), red,
       u"LIVE 01:15 • Server closed the connection"_s, u"LIVE 01:15 • Server closed the connection"_s},
      {LiveSignalQuality::failed({}), red, u"LIVE 01:15 • Live broadcast failed"_s, u"LIVE 01:15 • 라이브 송출 실패"_s},
  };
  // English is set before streaming() settles, because the previous case ended in Korean.
  for (const Case& c : cases) {
    model->preferences().setLanguage(AppLanguage::en);
    streaming(c.quality, 0, 75);
    EXPECT_THAT(colour(item("statusDot")), IsColour(c.dot)) << c.english.toStdString();
    EXPECT_EQ(text("statusBlock", "statusText"), c.english);
    model->preferences().setLanguage(AppLanguage::ko);
    settle();
    EXPECT_EQ(text("statusBlock", "statusText"), c.korean);
  }
}

TEST_F(LiveStreamDrawerTest, AFailedLinkKeepsTheStreamingGroupUntilTheUserEndsIt) {
  // Recording starts first, so the test can check that ending the broadcast leaves it running.
  model->session().setRecordingState(RecordingState::recording);
  // 30 seconds render as 00:30.
  streaming(LiveSignalQuality::failed(u"Connection refused"_s), 0, 30);
  EXPECT_TRUE(shown("endLiveButton"));
  EXPECT_FALSE(shown("goLiveButton"));
  EXPECT_THAT(colour(item("statusDot")), IsColour(red));
  EXPECT_EQ(text("statusBlock", "statusText"), u"LIVE 00:30 • Connection refused"_s);
  EXPECT_EQ(text("endLiveButton", "label"), u"End Live"_s);

  // Attached to a running recording: ending it leaves the recording going.
  click("endLiveButton");
  settle();
  EXPECT_FALSE(model->live().isLiveStreaming());
  EXPECT_EQ(model->session().recordingState(), RecordingState::recording);
  EXPECT_TRUE(shown("goLiveButton"));
}

TEST_F(LiveStreamDrawerTest, TheDestinationLineShowsTheBitrateFromTheFirstMeasurement) {
  struct Case {
    int bitrate;
    bool dual;
    QString expected;
  };
  // A bitrate of 0 hides the suffix, while even 1 kbps shows it. The second destination is named
  // only when dual streaming is on.
  const Case cases[] = {
      {0, false, u"YouTube"_s},
      {0, true, u"YouTube"_s},
      {1, false, u"YouTube • 1 kbps"_s},
      {2500, false, u"YouTube • 2500 kbps"_s},
      {2500, true, u"YouTube + CHZZK • 2500 kbps"_s},
  };
  for (const Case& c : cases) {
    configure([&](LiveStreamConfig& config) {
      config.destinations[0].platform = StreamingPlatform::youtube;
      config.destinations[0].streamKey = u"key"_s;
      config.enableDualStream = c.dual;
      config.destinations[1].platform = StreamingPlatform::chzzk;
      config.destinations[1].streamKey.clear();  // named even without its own key
    });
    streaming(LiveSignalQuality(LiveSignalQuality::State::good), c.bitrate);
    EXPECT_EQ(text("statusBlock", "destinationText"), c.expected) << c.bitrate << " dual " << c.dual;
  }
  // The last case left YouTube plus CHZZK at 2500 kbps, which the Korean check reuses.
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(text("statusBlock", "destinationText"), u"YouTube + 치지직 • 2500 kbps"_s);
}

TEST_F(LiveStreamDrawerTest, ABroadcastOfOverAnHourShowsHours) {
  // 3599 s is just under an hour and stays mm:ss. 3600 s switches to hh:mm:ss. 3725 = 3600 + 120 +
  // 5 gives 01:02:05.
  const std::pair<int, QString> cases[] = {
      {3599, u"LIVE 59:59 • Good"_s}, {3600, u"LIVE 01:00:00 • Good"_s}, {3725, u"LIVE 01:02:05 • Good"_s}};
  for (const auto& [seconds, expected] : cases) {
    streaming(LiveSignalQuality(LiveSignalQuality::State::good), 3000, seconds);
    EXPECT_EQ(text("statusBlock", "statusText"), expected);
  }
}

TEST_F(LiveStreamDrawerTest, ThePrivacyShieldButtonShowsTheShieldAndItsShortcut) {
  ShortcutManager& shortcuts = model->shortcutManager();
  // Re-reads the label on each call, so it reflects a rebinding made later in the test.
  const auto label = [&] { return shortcuts.shortcutLabel(ShortcutAction::togglePrivacyShield); };
  struct Case {
    bool on;
    QString symbol;
    QColor symbolColour, titleColour, subtitleColour, fill, border;
    QString title, subtitle;
  };
  // The off-state subtitle embeds the label as it reads when the table is built.
  const Case cases[] = {
      {false, u"hand.raised.shield.fill"_s, rgba(1.0, 0.8, 0.3), white(1), white(0.6), white(0.08),
       rgba(1.0, 0.78, 0.22, 0.35), u"🙈 Privacy Shield"_s, u"Stand-by screen ("_s + label() + u")"_s},
      {true, u"eye.slash.circle.fill"_s, rgba(0, 0, 0), rgba(0, 0, 0), rgba(0, 0, 0, 0.75), amber, amber,
       u"🙈 Shield ACTIVE!"_s, u"Click to resume screen"_s},
  };
  for (const Case& c : cases) {
    // Clicks only when the state differs, so the table sets the state whatever the starting value.
    if (model->live().isPrivacyShieldActive() != c.on) click("privacyShieldButton");
    settle();
    ASSERT_EQ(model->live().isPrivacyShieldActive(), c.on);
    QQuickItem* button = item("privacyShieldButton");
    EXPECT_EQ(symbol("privacyShieldButton"), c.symbol);
    EXPECT_THAT(symbolColour("privacyShieldButton"), IsColour(c.symbolColour));
    EXPECT_EQ(item("title", button)->property("text").toString(), c.title);
    EXPECT_THAT(colour(item("title", button)), IsColour(c.titleColour));
    EXPECT_EQ(item("subtitle", button)->property("text").toString(), c.subtitle);
    EXPECT_THAT(colour(item("subtitle", button)), IsColour(c.subtitleColour));
    EXPECT_THAT(colour(background("privacyShieldButton")), IsColour(c.fill));
    EXPECT_THAT(stroke("privacyShieldButton"), IsColour(c.border));
  }
  // The loop ends with the shield on, so this click turns it off.
  click("privacyShieldButton");
  EXPECT_FALSE(model->live().isPrivacyShieldActive());

  // The subtitle follows a rebinding and the language at once.
  const QString before = label();
  // Puts the manager into recording mode for this action before assigning a Ctrl+Shift combination
  // to it.
  shortcuts.setRecordingAction(ShortcutAction::togglePrivacyShield);
  shortcuts.tryAssign({40, ModifierFlag::control | ModifierFlag::shift, u"k"_s}, ShortcutAction::togglePrivacyShield);
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  // Guards that the rebinding took effect, so the subtitle check below proves the text follows it.
  ASSERT_NE(label(), before);
  EXPECT_EQ(text("privacyShieldButton", "title"), u"🙈 잠시 화면 가림"_s);
  EXPECT_EQ(text("privacyShieldButton", "subtitle"), u"비번 입력 시 대기화면 송출 ("_s + label() + u")"_s);
  // Set through the model rather than a click, to check the active texts in Korean.
  model->live().setIsPrivacyShieldActive(true);
  settle();
  EXPECT_EQ(text("privacyShieldButton", "title"), u"🙈 화면 가림 작동중!"_s);
  EXPECT_EQ(text("privacyShieldButton", "subtitle"), u"클릭하면 방송 화면 복귀"_s);
}

TEST_F(LiveStreamDrawerTest, TheCornerChipsShowOnlyWhileTheWebcamIsOn) {
  // Top-right is chosen before the webcam turns on, so the chips show it selected on first
  // appearance.
  configure([](LiveStreamConfig& config) { config.webcamCorner = WebcamCorner::topRight; });
  EXPECT_FALSE(shown("cornerChips"));
  EXPECT_EQ(symbol("webcamButton"), u"person.crop.circle.badge.plus"_s);
  EXPECT_EQ(text("webcamButton", "label"), u"Webcam PIP"_s);
  EXPECT_THAT(colour(background("webcamButton")), IsColour(white(0.11)));

  model->live().setIsWebcamPIPEnabled(true);
  settle();
  EXPECT_EQ(symbol("webcamButton"), u"video.circle.fill"_s);
  EXPECT_EQ(text("webcamButton", "label"), u"Cam ON"_s);
  EXPECT_THAT(colour(item("label", item("webcamButton"))), IsColour(rgba(0, 0, 0)));
  EXPECT_THAT(colour(background("webcamButton")), IsColour(rgba(0.25, 0.94, 0.56)));
  ASSERT_TRUE(shown("cornerChips"));
  // Chips run ↘ ↙ ↗ ↖, so index 2 is top-right and index 1 is bottom-left.
  const QList<QQuickItem*> chips = items("cornerChip");
  ASSERT_EQ(chips.size(), 4);
  const QString titles[] = {u"↘"_s, u"↙"_s, u"↗"_s, u"↖"_s};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(chips[i]->property("title").toString(), titles[i]);
    EXPECT_EQ(chips[i]->property("isSelected").toBool(), i == 2) << i;
  }
  // Between the webcam button and the settings button.
  EXPECT_LT(sceneX(item("webcamButton")), sceneX(chips.first()));
  EXPECT_LT(sceneX(chips.last()), sceneX(item("liveSettingsButton")));

  // Clicking a chip writes its corner into the config and moves the selection.
  click(chips[1]);
  settle();
  EXPECT_EQ(model->live().liveConfig().webcamCorner, WebcamCorner::bottomLeft);
  // The chips are looked up again after the click rather than reusing the earlier list.
  EXPECT_TRUE(items("cornerChip")[1]->property("isSelected").toBool());
  EXPECT_FALSE(items("cornerChip")[2]->property("isSelected").toBool());

  // Clicking the webcam button turns PIP off and hides the chips. The Korean label then checks the
  // off-state text.
  click("webcamButton");
  settle();
  EXPECT_FALSE(model->live().isWebcamPIPEnabled());
  EXPECT_FALSE(shown("cornerChips"));
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(text("webcamButton", "label"), u"동그란 웹캠"_s);
}

TEST_F(LiveStreamDrawerTest, TextsFollowTheLanguage) {
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(text("goLiveButton", "label"), u"방송 시작"_s);
  EXPECT_EQ(help("liveSettingsButton"), u"라이브 상세 설정 창 열기"_s);
  // Both flags are set before one settle, so the end button and the webcam-on label show together.
  model->live().setIsWebcamPIPEnabled(true);
  model->live().setIsLiveStreaming(true);
  settle();
  EXPECT_EQ(text("endLiveButton", "label"), u"방송 종료"_s);
  EXPECT_EQ(text("webcamButton", "label"), u"웹캠 ON"_s);
  model->preferences().setLanguage(AppLanguage::en);
  settle();
  EXPECT_EQ(text("endLiveButton", "label"), u"End Live"_s);
  EXPECT_EQ(help("liveSettingsButton"), u"Open Live Broadcast Settings"_s);
}

TEST_F(LiveStreamDrawerTest, TheBarShowsTheDrawerWithItsCollapseButtonWhileOpen) {
  // ControlBar.qml is loaded in addition to the drawer from SetUp, to test the drawer as the bar
  // hosts it.
  ASSERT_NO_FATAL_FAILURE(load(u"ControlBar.qml"_s));
  EXPECT_FALSE(shown("expandedLiveStreamRow"));
  // The live row stays hidden until the live drawer is toggled open.
  model->toggleLiveDrawer();
  settle();
  ASSERT_TRUE(shown("expandedLiveStreamRow"));
  QQuickItem* row = item("expandedLiveStreamRow");
  EXPECT_NE(item("liveStreamDrawer", row), nullptr);
  QQuickItem* collapse = item("collapseDrawerButton", row);
  ASSERT_NE(collapse, nullptr);
  // The broadcast group takes the width the row leaves, up to the card's edge.
  EXPECT_GE(item("broadcastGroup")->width(), item("broadcastGroup")->implicitWidth());
  // Within one pixel, the row is as wide as the main row, or as its own implicit width if that is
  // larger.
  EXPECT_NEAR(row->width(), std::max(item("mainRow")->width(), row->implicitWidth()), 1.0);

  // Opening the presentation drawer hides the live row, so only one drawer shows at a time.
  model->togglePresentationDrawer();
  settle();
  EXPECT_FALSE(shown("expandedLiveStreamRow"));
  model->toggleLiveDrawer();
  settle();
  // The collapse button inside the row closes every drawer, leaving the active drawer as none.
  click(collapse);
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::none);
}

}  // namespace
