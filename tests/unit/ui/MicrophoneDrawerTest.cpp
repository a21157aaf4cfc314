/*
 * Tests the microphone drawer QML component, loaded inline at bar size into a ViewFixture, against
 * the model's audio and preference state. The helpers find device chips and volume preset chips by
 * object name in the scene. Each test changes the model, calls settle() so the bindings catch up,
 * and then compares titles, selection and colours. It also checks what clicks write back into the
 * model, the settings store and the fake microphone harness. SetUp fixes the language to English,
 * so the English strings the tests expect are the ones shown.
 */
#include "ViewFixture.h"

#include "core/SettingsStore.h"

using namespace Qt::StringLiterals;

namespace {

// The colour the switched-on state uses for both the hint text and the badge.
const QColor micTeal = rgba(0.18, 0.90, 0.78);

class MicrophoneDrawerTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // Set before the view loads, so the first binding pass already produces the English text the
    // tests compare against.
    model->preferences().setLanguage(AppLanguage::en);
    // As wide as in the bar, where the device card takes what is left.
    ASSERT_NO_FATAL_FAILURE(loadInline(R"(
import QtQuick
import Brivora.Ui
Item {
    id: host
    required property QtObject vm
    width: 900
    height: 60
    MicrophoneDrawer {
        anchors.fill: parent
        vm: host.vm
    }
})"));
  }

  // Chips come back in scene order, which the tests treat as list order: System Default first,
  // then the model's devices as given.
  QList<QQuickItem*> deviceChips() const { return items("deviceChip"); }
  QStringList deviceTitles() const {
    QStringList titles;
    for (QQuickItem* chip : deviceChips()) titles.append(item("chipTitle", chip)->property("text").toString());
    return titles;
  }
  // The index of the one selected device chip, -1 for none; a second one fails.
  int selectedDevice() const {
    int selected = -1;
    const QList<QQuickItem*> chips = deviceChips();
    for (int i = 0; i < chips.size(); ++i) {
      if (!chips[i]->property("isSelected").toBool()) continue;
      EXPECT_EQ(selected, -1) << "two selected chips";
      // A chip flagged as selected must also show its checkmark, or the test fails.
      EXPECT_TRUE(item("checkmark", chips[i])->isVisible());
      selected = i;
    }
    return selected;
  }
  // Joins the titles of every lit preset with commas, so an empty string means none is lit and two
  // lit presets would both appear.
  QString litVolumeChip() const {
    QStringList lit;
    for (QQuickItem* chip : items("presetChip", item("micVolumeCard"))) {
      if (chip->property("isSelected").toBool()) lit.append(item("chipTitle", chip)->property("text").toString());
    }
    return lit.join(u',');
  }
  QQuickItem* volumeChip(const QString& title) const {
    for (QQuickItem* chip : items("presetChip", item("micVolumeCard"))) {
      if (item("chipTitle", chip)->property("text").toString() == title) return chip;
    }
    return nullptr;
  }
  // Settling after the change lets the chips reflect the new device list before any test reads
  // them.
  void listMicrophones(std::vector<MicrophoneDevice> devices) {
    model->audio().setAvailableMics(devices);
    settle();
  }
  static std::vector<MicrophoneDevice> usbAndHeadset() {
    return {{u"usb"_s, u"USB Mic"_s}, {u"headset"_s, u"Headset"_s}};
  }
};

TEST_F(MicrophoneDrawerTest, TheSwitchSaysWhatAClickWillDoInEitherLanguage) {
  struct Case {
    bool on;
    AppLanguage language;
    QString title, hint, symbol;
    QColor hintColour;
  };
  // Each case sets both the microphone flag and the language before one settle, so every row
  // checks the combined state. Off shows a grey hint, and the badge has its own translucent fill.
  const Case cases[] = {
      {true, AppLanguage::en, u"Mic ON (Active)"_s, u"Click to mute mic"_s, u"mic.fill"_s, micTeal},
      {true, AppLanguage::ko, u"마이크 켜짐 (녹음 중)"_s, u"클릭하면 마이크 끄기"_s, u"mic.fill"_s, micTeal},
      {false, AppLanguage::en, u"Mic OFF (Muted)"_s, u"Click to enable mic"_s, u"mic.slash.fill"_s, white(0.6)},
      {false, AppLanguage::ko, u"마이크 꺼짐 (소음 차단)"_s, u"클릭하여 내 목소리 켜기"_s, u"mic.slash.fill"_s, white(0.6)},
  };
  for (const Case& c : cases) {
    model->audio().setIsMicEnabled(c.on);
    model->preferences().setLanguage(c.language);
    settle();
    EXPECT_EQ(text("microphoneSwitch", "switchTitle"), c.title);
    EXPECT_EQ(text("microphoneSwitch", "switchHint"), c.hint);
    EXPECT_THAT(colour(item("switchHint")), IsColour(c.hintColour)) << c.on;
    EXPECT_EQ(item("switchSymbol")->property("name").toString(), c.symbol);
    EXPECT_THAT(colour(item("switchBadge")), IsColour(c.on ? micTeal : rgba(1.0, 0.27, 0.23, 0.25))) << c.on;
  }
}

TEST_F(MicrophoneDrawerTest, TheSwitchTogglesTheMicrophoneThroughTheModel) {
  model->audio().setIsMicEnabled(false);
  settle();
  click("microphoneSwitch");
  // Switching on waits for the microphone access answer.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model->audio().isMicEnabled(); }));
  settle();
  EXPECT_EQ(text("microphoneSwitch", "switchTitle"), u"Mic ON (Active)"_s);
  click("microphoneSwitch");
  // Switching off takes effect at once after the click, with no wait, unlike switching on.
  EXPECT_FALSE(model->audio().isMicEnabled());
}

TEST_F(MicrophoneDrawerTest, OneDeviceChipIsSelectedUnlessTheStoredDeviceIsMissing) {
  struct Case {
    std::vector<MicrophoneDevice> devices;
    std::optional<QString> chosen;
    QStringList titles;
    int selected;
  };
  // Cases run in order on one model, and the stored ID is set before the list arrives. The stored
  // ID maps to a chip index: "headset" is the third title, so index 2. An ID missing from the
  // list, such as "unplugged", or "usb" with no devices, leaves no chip selected (-1). The last
  // case repeats the first, so the default chip must light again once the list empties.
  const Case cases[] = {
      {{}, std::nullopt, {u"System Default"_s}, 0},
      {{}, u"usb"_s, {u"System Default"_s}, -1},
      {usbAndHeadset(), std::nullopt, {u"System Default"_s, u"USB Mic"_s, u"Headset"_s}, 0},
      {usbAndHeadset(), u"headset"_s, {u"System Default"_s, u"USB Mic"_s, u"Headset"_s}, 2},
      {usbAndHeadset(), u"usb"_s, {u"System Default"_s, u"USB Mic"_s, u"Headset"_s}, 1},
      {usbAndHeadset(), u"unplugged"_s, {u"System Default"_s, u"USB Mic"_s, u"Headset"_s}, -1},
      {{}, std::nullopt, {u"System Default"_s}, 0},
  };
  for (const Case& c : cases) {
    model->audio().setSelectedMicID(c.chosen);
    listMicrophones(c.devices);
    EXPECT_EQ(deviceTitles(), c.titles) << c.chosen.value_or(u"none"_s).toStdString();
    EXPECT_EQ(selectedDevice(), c.selected) << c.chosen.value_or(u"none"_s).toStdString();
  }
}

TEST_F(MicrophoneDrawerTest, ClickingADeviceChipChoosesItWithoutSwitchingTheMicrophone) {
  model->audio().setIsMicEnabled(false);
  model->audio().setSelectedMicID(u"unplugged"_s);
  listMicrophones(usbAndHeadset());
  // Index 2 is Headset, because index 0 is System Default and index 1 is USB Mic. Choosing it
  // replaces the missing stored ID and does not turn the microphone on.
  click(deviceChips().value(2));
  EXPECT_EQ(model->audio().selectedMicID(), u"headset"_s);
  EXPECT_FALSE(model->audio().isMicEnabled());
  settle();
  EXPECT_EQ(selectedDevice(), 2);

  click(deviceChips().value(0));
  // The System Default chip stores no ID at all (nullopt), not an empty one.
  EXPECT_EQ(model->audio().selectedMicID(), std::nullopt);
  settle();
  EXPECT_EQ(selectedDevice(), 0);
}

TEST_F(MicrophoneDrawerTest, ChoosingADeviceWhileOnMovesTheCaptureAtOnce) {
  // The fake reports both inputs with usb as current. Its starts list records the device that each
  // capture start asked for.
  harness.microphones.setInputs({{{u"usb"_s, u"USB Mic"_s}, {u"headset"_s, u"Headset"_s}}, u"usb"_s});
  click("microphoneSwitch");
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model->audio().isMicEnabled(); }));
  settle();
  // Counts the starts so far, because switching on already started one capture.
  const size_t startsBefore = harness.microphone->starts.size();
  click(deviceChips().value(2));
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return harness.microphone->starts.size() > startsBefore; }));
  EXPECT_EQ(harness.microphone->starts.back(), u"headset"_s);

  click(deviceChips().value(0));
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return harness.microphone->starts.size() > startsBefore + 1; }));
  // Choosing the default chip while on restarts capture with no device ID.
  EXPECT_EQ(harness.microphone->starts.back(), std::nullopt);
}

TEST_F(MicrophoneDrawerTest, MicVolumeLightsTheNearestPresetAndShowsThePercentage) {
  struct Case {
    double volume;
    QString lit, value;
  };
  // The presets are 100%, 150% and 200%, and one lights only when the volume is very close to it.
  // 1.48 and 1.52 light 150%, but 1.47 and 1.97 light nothing, so the margin lies between 0.02 and
  // 0.03. The value text rounds to a whole percentage, so 1.48 shows "148%".
  const Case cases[] = {
      {1.15, u""_s, u"115%"_s},    {1.0, u"100%"_s, u"100%"_s}, {1.48, u"150%"_s, u"148%"_s},
      {1.47, u""_s, u"147%"_s},    {1.52, u"150%"_s, u"152%"_s}, {1.97, u""_s, u"197%"_s},
      {2.0, u"200%"_s, u"200%"_s}, {0.0, u""_s, u"0%"_s},
  };
  for (const Case& c : cases) {
    model->audio().setRecordingMicVolume(c.volume);
    settle();
    EXPECT_EQ(litVolumeChip(), c.lit) << c.volume;
    EXPECT_EQ(text("micVolumeCard", "valueText"), c.value) << c.volume;
  }
}

TEST_F(MicrophoneDrawerTest, TheVolumeChipsAndSliderSetTheMicrophoneGain) {
  click(volumeChip(u"150%"_s));
  EXPECT_DOUBLE_EQ(model->audio().recordingMicVolume(), 1.5);
  // A preset click also stores the gain under the settings key, not just in the model.
  EXPECT_DOUBLE_EQ(SettingsStore::shared().doubleValue(u"Brivora.recordingMicVolume"_s), 1.5);
  click(volumeChip(u"200%"_s));
  EXPECT_DOUBLE_EQ(model->audio().recordingMicVolume(), 2.0);
  click(volumeChip(u"100%"_s));
  EXPECT_DOUBLE_EQ(model->audio().recordingMicVolume(), 1.0);

  QQuickItem* slider = item("slider", item("micVolumeCard"));
  EXPECT_DOUBLE_EQ(slider->property("to").toDouble(), 2.0);
  // With the slider's upper bound at 2.0, a click three quarters along lands within 0.1 of 1.5.
  // The next check shows it is not snapped exactly to the preset.
  click(slider, 0.75);
  EXPECT_NEAR(model->audio().recordingMicVolume(), 1.5, 0.1);
  EXPECT_NE(model->audio().recordingMicVolume(), 1.5);
  EXPECT_DOUBLE_EQ(SettingsStore::shared().doubleValue(u"Brivora.recordingMicVolume"_s), model->audio().recordingMicVolume());
}

TEST_F(MicrophoneDrawerTest, ManyLongDeviceNamesScrollInsideAFixedCard) {
  QQuickItem* volumeCard = item("micVolumeCard");
  const double volumeCardWidth = volumeCard->width();
  // 280, unless the system font is too wide for the header.
  EXPECT_DOUBLE_EQ(volumeCardWidth, std::max(280.0, volumeCard->implicitWidth()));
  std::vector<MicrophoneDevice> devices;
  // Twelve long names take far more room than the width left beside the volume card in a 900-wide
  // drawer.
  for (int i = 0; i < 12; ++i) {
    devices.push_back({u"mic-%1"_s.arg(i), u"A very long microphone device name number %1"_s.arg(i)});
  }
  listMicrophones(devices);
  // The cards keep their 50-high size and the volume card its width. The overflow goes into the
  // scroller instead, whose content is wider than its view and clipped.
  EXPECT_DOUBLE_EQ(item("deviceCard")->height(), 50);
  EXPECT_DOUBLE_EQ(volumeCard->width(), volumeCardWidth);
  EXPECT_DOUBLE_EQ(volumeCard->height(), 50);
  EXPECT_DOUBLE_EQ(item("microphoneDrawer")->width(), 900);
  QQuickItem* scroller = item("deviceChipScroller");
  EXPECT_GT(scroller->property("contentWidth").toDouble(), scroller->width());
  EXPECT_TRUE(scroller->clip());
}

TEST_F(MicrophoneDrawerTest, CardTitlesAndTheDefaultChipFollowTheLanguageButDeviceNamesStay) {
  listMicrophones(usbAndHeadset());
  EXPECT_EQ(text("deviceCard", "cardTitle"), u"Input Device"_s);
  EXPECT_EQ(text("micVolumeCard", "cardTitle"), u"Mic Volume"_s);
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(text("deviceCard", "cardTitle"), u"입력 마이크 선택"_s);
  EXPECT_EQ(text("micVolumeCard", "cardTitle"), u"마이크 음량"_s);
  // Only the System Default chip is translated. Device names are shown exactly as the model lists
  // them.
  EXPECT_EQ(deviceTitles(), QStringList({u"시스템 기본"_s, u"USB Mic"_s, u"Headset"_s}));
}

}  // namespace
