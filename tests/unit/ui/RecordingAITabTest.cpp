// The recording and AI tab over the model: each control writes its settings
// key, stored values that no option matches stay as they are, and the texts
// follow the language.
#include "SettingsTabFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Each test starts in English with the tab already loaded, and later steps reuse that one tab.
class RecordingAITabTest : public SettingsTabFixture {
 protected:
  void SetUp() override {
    SettingsTabFixture::SetUp();
    model->preferences().setLanguage(AppLanguage::en);
    ASSERT_NO_FATAL_FAILURE(loadTab(u"RecordingAITab.qml"_s));
  }
};

// Rows run in order against one store, so the later fps row wins. Worked example: "Stop after 3
// mins" writes 180, the slider's right end writes 0.12 and its left end 0.015, and 60 then 30
// leaves fps at 30.
TEST_F(RecordingAITabTest, EachControlWritesItsSettingsKey) {
  struct Row {
    const char* control;
    std::function<void()> use;
    QString key;
    QVariant value;
  };
  const Row table[] = {
      {"armedSwitch", [&] { click("armedSwitch"); }, u"Brivora.isAISoundAutoArmed"_s, true},
      {"silencePicker", [&] { pick("silencePicker", u"Stop after 3 mins"_s); }, u"Brivora.aiSilenceTimeoutSeconds"_s,
       180},
      {"holdPicker", [&] { pick("holdPicker", u"Strict (3.0s)"_s); }, u"Brivora.aiTriggerHoldSeconds"_s, 3.0},
      {"sensitivitySlider (right end)", [&] { clickSlider("sensitivitySlider", 1); }, u"Brivora.aiSoundThreshold"_s,
       0.12},
      {"sensitivitySlider (left end)", [&] { clickSlider("sensitivitySlider", 0); }, u"Brivora.aiSoundThreshold"_s,
       0.015},
      {"fps60Button", [&] { click("fps60Button"); }, u"Brivora.fps"_s, 60},
      {"fps30Button", [&] { click("fps30Button"); }, u"Brivora.fps"_s, 30},
      {"hevcCheckBox", [&] { click("hevcCheckBox"); }, u"Brivora.useHEVC"_s, true},
  };
  for (const Row& row : table) {
    row.use();
    settle();
    // stored() is read again after each row, so every row sees what the last control wrote.
    const SettingsStore file = stored();
    ASSERT_TRUE(file.contains(row.key)) << row.control;
    // The comparison follows the type of the expected value. Bool and int are compared exactly,
    // and anything else is compared as a double within 1e-3; 3.0 is a double, so the hold row
    // takes the default branch.
    switch (row.value.typeId()) {
      case QMetaType::Bool: EXPECT_EQ(file.boolValue(row.key), row.value.toBool()) << row.control; break;
      case QMetaType::Int: EXPECT_EQ(file.integerValue(row.key), row.value.toInt()) << row.control; break;
      default: EXPECT_NEAR(file.doubleValue(row.key), row.value.toDouble(), 1e-3) << row.control;
    }
  }
  // And the model took them.
  EXPECT_TRUE(model->automation().isAISoundAutoArmed());
  EXPECT_EQ(model->automation().aiSilenceTimeoutSeconds(), 180);
  EXPECT_EQ(model->preferences().fps(), 30);
  EXPECT_TRUE(model->preferences().useHEVC());
}

// Worked example: 300 seconds shows as "Stop after 5 mins", and a hold of 0.5 shows the Fast
// option.
TEST_F(RecordingAITabTest, ControlsShowTheModelsValues) {
  model->automation().setAiSilenceTimeoutSeconds(300);
  model->automation().setAiTriggerHoldSeconds(0.5);
  model->preferences().setFps(60);
  model->automation().setIsAISoundAutoArmed(true);
  settle();
  EXPECT_EQ(shownText(item("silencePicker")), u"Stop after 5 mins"_s);
  EXPECT_EQ(shownText(item("holdPicker")), u"Fast (0.5s)"_s);
  EXPECT_TRUE(item("fps60Button")->property("selected").toBool());
  EXPECT_FALSE(item("fps30Button")->property("selected").toBool());
  EXPECT_TRUE(item("armedSwitch")->property("checked").toBool());
  EXPECT_EQ(item("armedSwitch")->property("text").toString(), u"AI Armed"_s);
}

// The terms button's only effect checked here is one call to the legal-window callback.
TEST_F(RecordingAITabTest, TheTermsButtonAsksForTheTermsWindow) {
  int requests = 0;
  model->onRequestOpenLegalWindow = [&] { ++requests; };
  click("termsButton");
  settle();
  EXPECT_EQ(requests, 1);
}

// The HEVC hint is checked in full in both languages, along with the Korean silence option at
// index 1, the hold text and the switch text.
TEST_F(RecordingAITabTest, TextsFollowTheLanguageAndTheHEVCRowSaysItNeedsMoreCPUAndDropsFramesOnTwoCores) {
  EXPECT_EQ(text("videoCard", "hevcHint"),
            u"HEVC is encoded in software (x265) and needs much more CPU than H.264. With only two cores it "
            u"cannot keep up with a 1080p screen at 30 fps and drops frames; the saved message says how many."_s);
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(options(item("silencePicker")).value(1), u"1분(60초) 동안 소리 없으면 중지 (기본)"_s);
  EXPECT_EQ(shownText(item("holdPicker")), u"표준 필터 (1.5초 권장)"_s);
  EXPECT_EQ(item("armedSwitch")->property("text").toString(), u"AI 감지 꺼짐"_s);
  EXPECT_EQ(text("videoCard", "hevcHint"),
            u"HEVC는 소프트웨어(x265)로 인코딩해 H.264보다 CPU를 훨씬 많이 씁니다. 코어가 2개뿐인 컴퓨터는 "
            u"1080p 화면을 초당 30프레임으로 따라가지 못해 프레임이 빠지며, 빠진 수는 저장 알림에 표시됩니다."_s);
}

// Values a user could never pick here, stored by an older version or by hand.
class RecordingAITabOutOfOptionsTest : public RecordingAITabTest {
 protected:
  // Written to the shared store before the model is built, so the model starts from 90 s, 0.8 s
  // and a threshold of 0.2. No picker option matches these, and 0.2 lies beyond the slider's 0.12
  // right end.
  void beforeModel() override {
    SettingsStore::shared().setInteger(u"Brivora.aiSilenceTimeoutSeconds"_s, 90);
    SettingsStore::shared().setDouble(u"Brivora.aiTriggerHoldSeconds"_s, 0.8);
    SettingsStore::shared().setDouble(u"Brivora.aiSoundThreshold"_s, 0.2);
  }
};

TEST_F(RecordingAITabOutOfOptionsTest, ShowNoChoiceAndAreKeptUntilTheUserPicks) {
  ASSERT_EQ(model->automation().aiSilenceTimeoutSeconds(), 90);
  // Redrawn in the other language too, which renews every option.
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  model->preferences().setLanguage(AppLanguage::en);
  settle();
  for (const char* picker : {"silencePicker", "holdPicker"}) {
    // Index -1 and empty text mean that neither picker shows a choice.
    EXPECT_EQ(shownIndex(item(picker)), -1) << picker;
    EXPECT_EQ(shownText(item(picker)), QString()) << picker;
  }
  // The slider stands at its right end, and nothing was written back.
  EXPECT_DOUBLE_EQ(item("sensitivitySlider")->property("position").toDouble(), 1.0);
  // The store and the model both keep all three values, so merely showing the tab writes nothing
  // back.
  EXPECT_EQ(stored().integerValue(u"Brivora.aiSilenceTimeoutSeconds"_s), 90);
  EXPECT_DOUBLE_EQ(stored().doubleValue(u"Brivora.aiTriggerHoldSeconds"_s), 0.8);
  EXPECT_DOUBLE_EQ(stored().doubleValue(u"Brivora.aiSoundThreshold"_s), 0.2);
  EXPECT_EQ(model->automation().aiSilenceTimeoutSeconds(), 90);
  EXPECT_DOUBLE_EQ(model->automation().aiTriggerHoldSeconds(), 0.8);
  EXPECT_DOUBLE_EQ(model->automation().aiSoundThreshold(), 0.2);

  // Only a real pick replaces the value: "Stop after 2 mins" writes 120 seconds.
  pick("silencePicker", u"Stop after 2 mins"_s);
  EXPECT_EQ(stored().integerValue(u"Brivora.aiSilenceTimeoutSeconds"_s), 120);
  EXPECT_EQ(shownText(item("silencePicker")), u"Stop after 2 mins"_s);
}

}  // namespace
