// What the audio inputs' switches mean for the rest of the model (the sound
// trigger, the permission guide, the toasts), the drawers and the live and
// presentation options the control bar switches.
#include "IsolatedEnvironment.h"
#include "ModelHarness.h"

#include "core/SettingsStore.h"
#include "overlay/presentation/PresentationOverlayController.h"
#include "model/session/SessionModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test starts with the interface language set to Korean, one USB microphone listed and
// chosen, and the model built and settled. The inputs are set before build so that construction
// already sees them.
class AudioInputs : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    L10n::setCurrent(AppLanguage::ko);
    harness.microphones.setInputs({{{u"usb"_s, u"USB Mic"_s}}, u"usb"_s});
    harness.build();
    // One spin of the event loop lets work posted during construction run before a test acts.
    ModelHarness::spin();
  }
  AppViewModel& model() { return harness.model(); }
  // An absent toast reads as an empty string, so comparisons need no optional handling.
  QString toast() { return model().session().statusToastMessage().value_or(QString()); }
  // Turning the microphone on completes through the event loop, so the helper waits on
  // isMicEnabled. A failed ASSERT returns from this helper only, and the caller's next checks then
  // report the state.
  void turnMicrophoneOn() {
    model().audio().toggleMicrophone();
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return model().audio().isMicEnabled(); }));
  }
  ModelHarness harness;
};

// Turning system audio back on does not re-arm the sound trigger.
TEST_F(AudioInputs, turningSystemAudioOffDisarmsTheSoundTriggerForGood) {
  model().automation().setIsAISoundAutoArmed(true);
  model().audio().toggleSystemAudio();
  EXPECT_FALSE(model().automation().isAISoundAutoArmed());
  model().audio().toggleSystemAudio();
  EXPECT_FALSE(model().automation().isAISoundAutoArmed());
}

TEST_F(AudioInputs, grantedMicrophoneStartsOnTheChosenDeviceAndRelistsInputs) {
  model().audio().selectMicrophone(u"usb"_s);
  EXPECT_TRUE(harness.microphone->starts.empty()) << "a choice while off is only remembered";
  // The second input is listed only after the choice, so the count of two below shows that turning
  // the microphone on re-lists the inputs.
  harness.microphones.setInputs({{{u"usb"_s, u"USB Mic"_s}, {u"headset"_s, u"Headset"_s}}, u"usb"_s});

  turnMicrophoneOn();
  ASSERT_EQ(harness.microphone->starts.size(), 1u);
  EXPECT_EQ(harness.microphone->starts.back(), std::optional(u"usb"_s));
  EXPECT_EQ(model().audio().availableMics().size(), 2u);
  EXPECT_EQ(toast(), u"내 마이크 음성 녹음이 켜졌습니다."_s);
  EXPECT_FALSE(model().startupGate().showPermissionGuide());

  // While the microphone is on, a new choice restarts capture on that device instead of only being
  // remembered.
  model().audio().selectMicrophone(u"headset"_s);
  EXPECT_EQ(harness.microphone->starts.back(), std::optional(u"headset"_s));

  // Stops are counted from this point, so any stop calls made while turning on do not affect the
  // check.
  const int stopsBefore = harness.microphone->stops;
  model().audio().toggleMicrophone();
  EXPECT_FALSE(model().audio().isMicEnabled());
  EXPECT_EQ(harness.microphone->stops, stopsBefore + 1);
  EXPECT_EQ(toast(), u"내 마이크가 꺼졌습니다 (수업 소리만 깔끔하게 녹음됩니다)."_s);
}

TEST_F(AudioInputs, refusedMicrophoneOpensTheGuideAndStaysOff) {
  // The fake sound permission reports no microphone, which takes the refusal path.
  harness.permissions.sound->input = VoiceInput::noMicrophone;
  model().preferences().setLanguage(AppLanguage::ko);
  int guideRequests = 0;
  model().onRequestOpenPermissionWindow = [&] { ++guideRequests; };

  model().audio().toggleMicrophone();
  // The guide is requested through the callback only once the event loop runs, so the test waits
  // for exactly one request.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return guideRequests == 1; }));
  EXPECT_TRUE(model().startupGate().showPermissionGuide());
  EXPECT_FALSE(model().audio().isMicEnabled());
  EXPECT_TRUE(harness.microphone->starts.empty());
  EXPECT_EQ(toast(), u"녹음할 마이크가 없습니다. 마이크를 연결하거나 소리 설정에서 입력 장치를 켜 주세요."_s);
  EXPECT_FALSE(harness.permissions.settings->opened.empty()) << "the sound settings are offered";
}

// The shell callback records the active drawer when it is called. The expected sequence therefore
// shows that each toggle has already switched the drawer before the refit is requested. The mixer
// opens, toggling it again closes it to none, and each later toggle replaces whatever drawer was
// open.
TEST_F(AudioInputs, drawerTogglesSwitchOneDrawerAndAskForARefitAfterwards) {
  std::vector<ControlDrawerMode> seenByShell;
  model().onRequestToggleAudioMixerWindow = [&] { seenByShell.push_back(model().session().activeDrawer()); };
  // A volume that differs from the fake speaker's 0.6 makes the re-read on opening the mixer
  // visible.
  harness.speaker.output = SpeakerSetting{0.25f, false};

  model().toggleAudioMixerWindow();
  EXPECT_DOUBLE_EQ(model().audio().speakerVolume(), 0.25) << "the mixer drawer re-reads the speakers";
  model().toggleAudioMixerWindow();
  model().toggleLiveDrawer();
  // Three inputs are listed just before the microphone drawer opens, so a count of three shows
  // that the drawer re-lists them.
  harness.microphones.setInputs({{{u"a"_s, u"A"_s}, {u"b"_s, u"B"_s}, {u"c"_s, u"C"_s}}, u"a"_s});
  model().toggleMicrophoneDrawer();
  EXPECT_EQ(model().audio().availableMics().size(), 3u) << "the microphone drawer re-lists the inputs";
  model().togglePresentationDrawer();

  using enum ControlDrawerMode;
  EXPECT_EQ(seenByShell, (std::vector{audioMixer, none, liveStream, microphone, presentation}));
}

// Both addresses are typed first, so a kept address can be told from a replaced one. Choosing
// custom keeps the typed address, choosing another platform puts in that platform's default, and
// the other destination is left as it was.
TEST_F(AudioInputs, choosingAPlatformSetsItsAddressUnlessCustomAndSavesTheSettings) {
  LiveStreamConfig typed = model().live().liveConfig();
  typed.destinations[0].serverURL = u"rtmp://my.server/app"_s;
  typed.destinations[1].serverURL = u"rtmp://other.server/app"_s;
  model().live().setLiveConfig(typed);

  model().live().selectPlatform(0, StreamingPlatform::custom);
  EXPECT_EQ(model().live().liveConfig().destinations[0].platform, StreamingPlatform::custom);
  EXPECT_EQ(model().live().liveConfig().destinations[0].serverURL, u"rtmp://my.server/app"_s);

  model().live().selectPlatform(1, StreamingPlatform::twitch);
  EXPECT_EQ(model().live().liveConfig().destinations[1].platform, StreamingPlatform::twitch);
  EXPECT_EQ(model().live().liveConfig().destinations[1].serverURL, defaultServerURL(StreamingPlatform::twitch));
  EXPECT_EQ(model().live().liveConfig().destinations[0].serverURL, u"rtmp://my.server/app"_s);

  // Decoding the stored settings shows that selectPlatform saved the change, not only the config
  // in memory.
  const auto stored = LiveStreamConfig::decode(SettingsStore::shared().data(u"Brivora.liveConfig.v1"_s).value());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->destinations[0].platform, StreamingPlatform::custom);
  EXPECT_EQ(stored->destinations[1].serverURL, defaultServerURL(StreamingPlatform::twitch));
}

// The corner reaches the config, the engine and the stored settings while the inset stays off.
TEST_F(AudioInputs, webcamCornerWithTheInsetOffIsOnlyStored) {
  model().live().setWebcamCorner(WebcamCorner::topLeft);
  EXPECT_EQ(model().live().liveConfig().webcamCorner, WebcamCorner::topLeft);
  EXPECT_EQ(harness.engine().visualOptions().webcamCorner, WebcamCorner::topLeft);
  EXPECT_FALSE(model().live().isWebcamPIPEnabled());
  const auto stored = LiveStreamConfig::decode(SettingsStore::shared().data(u"Brivora.liveConfig.v1"_s).value());
  EXPECT_EQ(stored->webcamCorner, WebcamCorner::topLeft);
}

// The toast follows the interface language that is current at each toggle, so switching language
// between the two toggles gives one English and one Korean message.
TEST_F(AudioInputs, privacyShieldTogglesTheEngineAndToastsInTheInterfaceLanguage) {
  L10n::setCurrent(AppLanguage::en);
  model().live().togglePrivacyShield();
  EXPECT_TRUE(harness.engine().visualOptions().privacyShieldOn);
  EXPECT_EQ(toast(), u"🙈 Privacy Shield ON: Stream is safely covered!"_s);

  L10n::setCurrent(AppLanguage::ko);
  model().live().togglePrivacyShield();
  EXPECT_FALSE(harness.engine().visualOptions().privacyShieldOn);
  EXPECT_EQ(toast(), u"화면 가림 해제됨: 정상 화면이 다시 송출됩니다."_s);
}

TEST_F(AudioInputs, webcamInsetTurnsOffInTheEngine) {
  model().live().setIsWebcamPIPEnabled(true);
  // The sync pushes the enabled inset to the engine, and the ASSERT confirms it before the toggle
  // is tested.
  model().live().syncLiveVisualOptions();
  ASSERT_TRUE(harness.engine().visualOptions().webcamEnabled);

  model().live().toggleWebcamPIP();
  EXPECT_FALSE(model().live().isWebcamPIPEnabled());
  EXPECT_FALSE(harness.engine().visualOptions().webcamEnabled);
  EXPECT_EQ(toast(), u"웹캠(PIP)이 꺼졌습니다."_s);
}

TEST_F(AudioInputs, presentationSwitchesGoToTheOverlay) {
  auto& overlay = model().presentationOverlay();
  int toasts = 0;
  // Every toast change is counted through the signal, so the zero at the end covers each switch
  // made in this test.
  QObject::connect(&model().session(), &SessionModel::statusToastMessageChanged, [&] { ++toasts; });
  model().live().setClickRipple(true);
  model().live().setCursorHalo(true);
  model().live().setKeystrokeHUD(true);
  EXPECT_TRUE(overlay.isClickRippleEnabled());
  EXPECT_TRUE(overlay.isCursorHaloEnabled());
  EXPECT_TRUE(overlay.isKeystrokeHUDEnabled());
  // The keystroke switch is also persisted in the shared settings.
  EXPECT_TRUE(SettingsStore::shared().boolValue(u"Brivora.keystrokeHUD"_s));
  model().live().setClickRipple(false);
  EXPECT_FALSE(overlay.isClickRippleEnabled());

  // The palette's starting state is not fixed here, so the check is only that one toggle flips it.
  const bool paletteWasOpen = overlay.isDrawingToolbarOpen();
  model().live().toggleLiveDrawingPalette();
  EXPECT_NE(overlay.isDrawingToolbarOpen(), paletteWasOpen);
  EXPECT_EQ(toasts, 0) << "no toast for presentation switches";
}

}  // namespace
