// The audio inputs part on its own, over the recording engine and the fakes
// of the model's harness (its model is never built): the switches and what
// they tell, the gains stored and restored, the speakers kept within 0...1,
// what the isolator is handed and the microphone choice.
#include "IsolatedEnvironment.h"
#include "model/ModelHarness.h"

#include "core/Localization.h"
#include "core/SettingsStore.h"
#include "model/audio/AudioInputsModel.h"
#include "model/services/PermissionManager.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Builds only the audio inputs model from the harness's fakes, with English texts so notices
// compare with the strings below, and a microphone list holding one USB input.
class AudioInputsPart : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    L10n::setCurrent(AppLanguage::en);
    fakes.microphones.setInputs({{{u"usb"_s, u"USB Mic"_s}}, u"usb"_s});
  }

  AudioInputsModel& build() {
    audio = std::make_unique<AudioInputsModel>(fakes.engine(), SettingsStore::shared(), fakes.speaker, fakes.microphones, permissionManager,
                                               [this] { return isolatedWindow; });
    // Only the message is kept; the notice's number is ignored.
    QObject::connect(audio.get(), &AudioInputsModel::notice,
                     [this](const QString& message, double) { notices << message; });
    return *audio;
  }
  // The configuration the isolator received last, or nullopt when it has received none.
  std::optional<FakeIsolation::Configuration> lastIsolation() const {
    const auto received = fakes.isolator->received();
    if (received.empty()) return std::nullopt;
    return received.back();
  }
  // Asks for the microphone and waits for the answer.
  void toggleMicrophoneAndWait(int& answers) {
    const int before = answers;
    audio->toggleMicrophone();
    // The answer comes through the event loop, so the loop is spun until the counter rises past
    // its earlier value.
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return answers > before; }));
  }
  static SettingsStore& settings() { return SettingsStore::shared(); }

  ModelHarness fakes;
  // Declared after fakes, so it is constructed from the fakes' permission services only once they
  // exist.
  PermissionManager permissionManager{fakes.permissions.services()};
  std::optional<WindowCandidate> isolatedWindow;
  QStringList notices;
  // Declared last, so it is destroyed first, before the fakes and the permission manager it was
  // built on.
  std::unique_ptr<AudioInputsModel> audio;
};

TEST_F(AudioInputsPart, systemAudioSwitchReachesTheEngineAndOnlyTheSwitchOffIsAnnounced) {
  auto& inputs = build();
  int switchedOff = 0;
  // Counts how often the switch-off is announced and checks the isolator's state at that moment.
  QObject::connect(&inputs, &AudioInputsModel::systemAudioSwitchedOff, [&] {
    ++switchedOff;
    // Announced before the engine hears of it: the isolator was told nothing yet, or the sound still on.
    const auto told = lastIsolation();
    EXPECT_TRUE(!told || told->systemAudioEnabled);
  });

  // System audio starts on, so the first toggle turns it off.
  inputs.toggleSystemAudio();
  EXPECT_FALSE(inputs.isSystemAudioEnabled());
  EXPECT_FALSE(lastIsolation()->systemAudioEnabled);
  EXPECT_EQ(switchedOff, 1);

  inputs.toggleSystemAudio();
  EXPECT_TRUE(inputs.isSystemAudioEnabled());
  EXPECT_TRUE(lastIsolation()->systemAudioEnabled);
  // Switching back on announces nothing through this signal, yet both directions post a notice.
  EXPECT_EQ(switchedOff, 1);
  EXPECT_EQ(notices, (QStringList{u"System audio recording turned off."_s, u"System audio recording turned on."_s}));
}

TEST_F(AudioInputsPart, anAllowedMicrophoneStartsOnTheChosenDeviceAfterTheListIsRead) {
  auto& inputs = build();
  // The chosen device does not have to be in the list yet.
  inputs.selectMicrophone(u"headset"_s);
  EXPECT_TRUE(fakes.microphone->starts.empty()) << "a choice while off is only remembered";
  // The list changes after the choice, so the check in the allowed handler shows it is read again
  // before the answer.
  fakes.microphones.setInputs({{{u"usb"_s, u"USB Mic"_s}, {u"headset"_s, u"Headset"_s}}, u"usb"_s});
  int answers = 0;
  QObject::connect(&inputs, &AudioInputsModel::microphoneAllowed, [&] {
    ++answers;
    EXPECT_EQ(inputs.availableMics().size(), 2u) << "the inputs are listed again first";
    EXPECT_FALSE(inputs.isMicEnabled());
  });
  QObject::connect(&inputs, &AudioInputsModel::microphoneRefused, [&] { ADD_FAILURE() << "refused"; });

  toggleMicrophoneAndWait(answers);
  EXPECT_TRUE(inputs.isMicEnabled());
  // The microphone starts on the device chosen while it was off.
  EXPECT_EQ(fakes.microphone->starts, (std::vector<std::optional<QString>>{u"headset"_s}));
  EXPECT_EQ(notices.last(), u"Microphone recording turned on."_s);

  inputs.selectMicrophone(std::nullopt);
  // Clearing the choice restarts the running microphone with no device named.
  EXPECT_EQ(fakes.microphone->starts.back(), std::nullopt) << "a running microphone moves to the new choice";

  inputs.toggleMicrophone();
  EXPECT_FALSE(inputs.isMicEnabled());
  EXPECT_EQ(fakes.microphone->stops, 1);
  EXPECT_EQ(notices.last(), u"Microphone turned off (only the system audio is recorded)."_s);
}

TEST_F(AudioInputsPart, aRefusedMicrophoneStaysOffAndSaysWhatIsMissing) {
  // A permission state with no microphone makes the request end refused.
  fakes.permissions.sound->input = VoiceInput::noMicrophone;
  auto& inputs = build();
  int answers = 0;
  QObject::connect(&inputs, &AudioInputsModel::microphoneRefused, [&] {
    ++answers;
    EXPECT_TRUE(notices.isEmpty()) << "refused before it is told";
  });

  toggleMicrophoneAndWait(answers);
  EXPECT_FALSE(inputs.isMicEnabled());
  EXPECT_TRUE(fakes.microphone->starts.empty());
  // The only notice is the permission manager's reason, posted after the refusal signal.
  EXPECT_EQ(notices, QStringList{permissionManager.microphoneUnavailableReason()});
  EXPECT_FALSE(notices.front().isEmpty());
}

TEST_F(AudioInputsPart, everyGainWriteNotifiesStoresAndReachesTheEngineUnclamped) {
  auto& inputs = build();
  struct Row {
    const char* key;
    void (AudioInputsModel::*changed)();
    void (AudioInputsModel::*write)(double);
  };
  const Row rows[] = {
      {"Brivora.recordingSystemVolume", &AudioInputsModel::recordingSystemVolumeChanged,
       &AudioInputsModel::setRecordingSystemVolume},
      {"Brivora.recordingMicVolume", &AudioInputsModel::recordingMicVolumeChanged,
       &AudioInputsModel::setRecordingMicVolume},
  };
  for (const Row& row : rows) {
    const QString key = QString::fromLatin1(row.key);
    // Writing 1.15 twice shows a repeated value still notifies, stores and reaches the engine once
    // more; 3.0 lies above the restore range and is still stored and passed on.
    for (const double value : {1.15, 1.15, 3.0}) {
      // Removing the key first makes each write's stored value observable on its own.
      settings().remove(key);
      const size_t syncsBefore = fakes.isolator->received().size();
      int notifications = 0;
      const auto connection = QObject::connect(&inputs, row.changed, [&] { ++notifications; });
      (inputs.*row.write)(value);
      QObject::disconnect(connection);
      EXPECT_EQ(notifications, 1) << row.key << " " << value;
      EXPECT_DOUBLE_EQ(settings().doubleValue(key), value) << row.key;
      EXPECT_EQ(fakes.isolator->received().size(), syncsBefore + 1) << row.key;
    }
  }
  EXPECT_DOUBLE_EQ(inputs.recordingSystemVolume(), 3.0) << "the engine owns the limits";
}

TEST_F(AudioInputsPart, storedGainsWithinZeroToTwoAreRestored) {
  // 1.6 lies within 0 to 2 and is restored; 2.5 lies outside, so the mic gain reads 1.15 while the
  // stored text stays untouched.
  settings().setString(u"Brivora.recordingSystemVolume"_s, u"1.6"_s);
  settings().setString(u"Brivora.recordingMicVolume"_s, u"2.5"_s);
  auto& inputs = build();
  EXPECT_DOUBLE_EQ(inputs.recordingSystemVolume(), 1.6);
  EXPECT_DOUBLE_EQ(inputs.recordingMicVolume(), 1.15);
  EXPECT_EQ(settings().string(u"Brivora.recordingMicVolume"_s), u"2.5"_s) << "a refused value stays as stored";
  EXPECT_FALSE(fakes.isolator->received().empty()) << "the restored gain reaches the engine";
  EXPECT_NEAR(inputs.speakerVolume(), 0.6, 1e-6);
  ASSERT_EQ(inputs.availableMics().size(), 1u);
}

TEST_F(AudioInputsPart, speakerVolumeIsClampedBeforeItIsShownAndSet) {
  auto& inputs = build();
  // Each pair is the volume asked for and the one applied: 1.4 clamps to 1.0, -0.2 to 0.0, 0.3
  // passes through.
  const std::pair<double, double> rows[] = {{1.4, 1.0}, {-0.2, 0.0}, {0.3, 0.3}};
  for (const auto& [asked, applied] : rows) {
    inputs.setSpeakerVolume(asked);
    EXPECT_DOUBLE_EQ(inputs.speakerVolume(), applied) << asked;
    ASSERT_FALSE(fakes.speaker.writes.empty());
    // A clamped zero is written as muted with no level; any positive volume as unmuted at that
    // level.
    const SpeakerWrite expected = applied > 0 ? SpeakerWrite{false, static_cast<float>(applied)} : SpeakerWrite{true, {}};
    EXPECT_EQ(fakes.speaker.writes.back(), expected) << asked;
  }
}

TEST_F(AudioInputsPart, theIsolatedWindowsApplicationAndTheListeningVolumeReachTheIsolator) {
  auto& inputs = build();
  inputs.setLectureListenVolume(0.4);
  // With no window to isolate the isolator gets no owner process.
  EXPECT_EQ(lastIsolation()->ownerPID, std::nullopt);
  EXPECT_FLOAT_EQ(lastIsolation()->listenVolume, 0.4f);

  isolatedWindow = WindowCandidate{7, 4242, u"org.example.lecture"_s, u"Lecture"_s, u"Talk"_s, {}};
  // A sync re-reads the window lambda, so the owner process and application id now reach the
  // isolator with the volume set earlier.
  inputs.syncAudioVolumesAndIsolation();
  EXPECT_EQ(lastIsolation()->ownerPID, 4242);
  EXPECT_EQ(lastIsolation()->applicationId, u"org.example.lecture"_s);
  EXPECT_FLOAT_EQ(lastIsolation()->listenVolume, 0.4f);
}

TEST_F(AudioInputsPart, isolationLabelFollowsTheWindowTheListeningVolumeAndSystemAudio) {
  auto& inputs = build();
  const WindowCandidate window{7, 4242, u"org.example.lecture"_s, u"Lecture"_s, u"Talk"_s, {}};
  struct Row {
    const char* what;
    bool windowToIsolate;
    double listenVolume;
    bool systemAudio;
    bool isolated;
  };
  // Isolation needs a window, system audio on and a listening volume below 0.995: 0.993 still
  // counts, exactly 0.995 does not.
  const Row rows[] = {
      {"a window, quieter", true, 0.5, true, true},
      {"no window", false, 0.5, true, false},
      {"listening volume exactly 0.995", true, 0.995, true, false},
      {"between 0.99 and 0.995", true, 0.993, true, true},
      {"system audio off", true, 0.5, false, false},
  };
  for (const Row& row : rows) {
    // The window is set before the two setters, so the syncs they trigger already see this row's
    // window.
    isolatedWindow = row.windowToIsolate ? std::optional(window) : std::nullopt;
    inputs.setLectureListenVolume(row.listenVolume);
    inputs.setIsSystemAudioEnabled(row.systemAudio);
    EXPECT_EQ(inputs.isLectureSpeakerIsolated(), row.isolated) << row.what;
  }
}

}  // namespace
