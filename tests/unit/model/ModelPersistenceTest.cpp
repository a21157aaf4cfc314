// Every persisted property of the whole model writes its key on every write,
// also of an equal value, and the writes that concern the engine reach it.
#include "IsolatedEnvironment.h"
#include "ModelHarness.h"

#include "core/SettingsStore.h"
#include "model/session/SessionModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ModelPersistence : public IsolatedEnvironment {
 protected:
  // Each test gets an isolated environment before the harness builds the model against it.
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    harness.build();
  }
  AppViewModel& model() { return harness.model(); }
  SettingsStore& settings() { return SettingsStore::shared(); }
  ModelHarness harness;
};

// The stored config decodes with an empty stream key but keeps the shield title; the key goes to
// the password store asynchronously under the primary item only, and clearing it later removes
// that secret.
TEST_F(ModelPersistence, liveSettingsAreStoredWithBlankKeysAndTheKeysInTheKeyring) {
  LiveStreamConfig config = model().live().liveConfig();
  config.destinations[0].streamKey = u"primary-key"_s;
  config.privacyShieldTitle = u"Back soon"_s;
  model().live().setLiveConfig(config);

  const auto stored = LiveStreamConfig::decode(*settings().data(u"Brivora.liveConfig.v1"_s));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->destinations[0].streamKey.isEmpty());
  EXPECT_EQ(stored->privacyShieldTitle, u"Back soon"_s);
  const FakePasswordStore::Item primaryItem{u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s};
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return harness.passwords.secret(primaryItem) == u"primary-key"_s; }));
  EXPECT_FALSE(harness.passwords.secret({u"com.brivora.secrets.v2"_s, u"secondaryStreamKey"_s}));
  // The engine receives the shield title as part of the same write.
  EXPECT_EQ(harness.engine().visualOptions().shieldTitle, u"Back soon"_s);

  config.destinations[0].streamKey.clear();
  model().live().setLiveConfig(config);
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return !harness.passwords.secret(primaryItem); }));
}

TEST_F(ModelPersistence, theShieldAndTheWatermarkArePushedToTheEngineOnEveryWrite) {
  // Shield changes reach the engine at once, with no spin needed.
  model().live().setIsPrivacyShieldActive(true);
  EXPECT_TRUE(harness.engine().visualOptions().privacyShieldOn);
  model().live().setIsPrivacyShieldActive(false);
  EXPECT_FALSE(harness.engine().visualOptions().privacyShieldOn);

  WatermarkConfig watermark;
  watermark.isEnabled = true;
  watermark.customText = u"Lab"_s;
  model().preferences().setWatermarkConfig(watermark);
  EXPECT_EQ(harness.engine().visualOptions().watermarkConfig, watermark);
  // The stored key is removed before writing an equal value, so its return proves equal writes are
  // stored.
  settings().remove(u"Brivora.watermarkConfig.v1"_s);
  model().preferences().setWatermarkConfig(watermark);  // equal value: stored again
  EXPECT_EQ(WatermarkConfig::decode(*settings().data(u"Brivora.watermarkConfig.v1"_s)), watermark);
}

// One case: capture mode, whether a window is picked, and the owner PID the isolator should
// receive.
struct IsolationRow {
  CaptureTargetMode mode;
  bool windowPicked;
  std::optional<int32_t> expectedPID;
};

TEST_F(ModelPersistence, onlyAPickedWindowInWindowModeIsIsolated) {
  WindowCandidate window;
  window.windowID = 77;
  window.ownerPID = 4242;
  const IsolationRow rows[] = {
      {CaptureTargetMode::area, true, std::nullopt},
      {CaptureTargetMode::fullScreen, true, std::nullopt},
      {CaptureTargetMode::window, false, std::nullopt},
      {CaptureTargetMode::window, true, 4242},
  };
  // Only window mode with a picked window sends the window's owner PID 4242; the application id is
  // always empty. Each row sets the volume to 0.5 again and waits past the count taken before, so
  // every write must reach the isolator.
  for (const auto& row : rows) {
    model().captureTarget().setTargetMode(row.mode);
    model().captureTarget().setSelectedWindow(row.windowPicked ? std::optional(window) : std::nullopt);
    const size_t before = harness.isolator->received().size();
    model().audio().setLectureListenVolume(0.5);
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return harness.isolator->received().size() > before; }));
    const auto last = harness.isolator->received().back();
    EXPECT_EQ(last.ownerPID, row.expectedPID) << rawValue(row.mode).toStdString();
    EXPECT_EQ(last.applicationId, std::nullopt);
    EXPECT_FLOAT_EQ(last.listenVolume, 0.5f);
  }
}

TEST_F(ModelPersistence, openingADrawerRefreshesOnlyWhatItShows) {
  harness.speaker.output = SpeakerSetting{0.3f, false};
  model().session().setActiveDrawer(ControlDrawerMode::liveStream);
  // The live-stream drawer is not refreshed from the speaker, so the volume still differs from the
  // fake's 0.3, and opening it expands the audio bar.
  EXPECT_NEAR(model().audio().speakerVolume(), 0.6, 1e-6);
  EXPECT_TRUE(model().session().isAudioBarExpanded());

  model().session().setActiveDrawer(ControlDrawerMode::audioMixer);
  EXPECT_NEAR(model().audio().speakerVolume(), 0.3, 1e-6);
  harness.speaker.output = SpeakerSetting{0.3f, true};
  model().session().setAudioBarExpanded(true);
  // Expanding the bar reads the speaker again; a muted output reads as volume 0.
  EXPECT_DOUBLE_EQ(model().audio().speakerVolume(), 0.0);

  harness.microphones.setInputs({{{u"usb-mic"_s, u"USB Mic"_s, false}}, u"usb-mic"_s});
  // The microphone drawer refreshes the list of available mics.
  model().session().setActiveDrawer(ControlDrawerMode::microphone);
  ASSERT_EQ(model().audio().availableMics().size(), 1u);
  EXPECT_EQ(model().audio().availableMics().front().name, u"USB Mic"_s);

  model().session().setAudioBarExpanded(false);
  // Collapsing the audio bar closes any drawer.
  EXPECT_EQ(model().session().activeDrawer(), ControlDrawerMode::none);
}

}  // namespace
