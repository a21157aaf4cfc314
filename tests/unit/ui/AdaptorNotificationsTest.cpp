// The control bar's adaptors announce a change only for what they show: a
// write they do not read leaves them quiet, one they read, in the model or
// in one of its parts, reaches them, and so does the language switch. A
// fault here either leaves a view stale or has it re-read everything on
// every change of the model.
#include "IsolatedEnvironment.h"
#include "model/ModelHarness.h"
#include "model/session/SessionModel.h"

#include "ui/controlbar/AudioSectionState.h"
#include "ui/controlbar/LiveDrawerState.h"
#include "ui/controlbar/RecordingSectionState.h"

#include <gtest/gtest.h>

namespace {

class AdaptorNotifications : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    model = &harness.build();
    ModelHarness::spin();
  }

  // How often `state` announced `changed` during `write`.
  template <typename State>
  static int changesDuring(State& state, const std::function<void()>& write) {
    int changes = 0;
    const auto connection = QObject::connect(&state, &ModelViewState::changed, [&] { ++changes; });
    write();
    QObject::disconnect(connection);
    return changes;
  }

  ModelHarness harness;
  AppViewModel* model = nullptr;
};

TEST_F(AdaptorNotifications, anAdaptorHearsWhatItShowsAndNothingElse) {
  RecordingSectionState recording;
  recording.setModel(model);
  LiveDrawerState live;
  live.setModel(model);

  EXPECT_EQ(changesDuring(recording, [&] { model->preferences().setVideoFileFormat(VideoFileFormat::mov); }), 1);
  EXPECT_EQ(changesDuring(recording, [&] { model->session().setRecordingState(RecordingState::idle); }), 1);
  EXPECT_EQ(changesDuring(recording, [&] { model->live().setLiveBitrateKbps(2500); }), 0);
  EXPECT_EQ(changesDuring(recording, [&] { model->session().setElapsedSeconds(3); }), 0);

  EXPECT_EQ(changesDuring(live, [&] { model->live().setLiveBitrateKbps(2500); }), 1);
  EXPECT_EQ(changesDuring(live, [&] { model->preferences().setVideoFileFormat(VideoFileFormat::mp4); }), 0);

  const AppLanguage first = model->preferences().appLanguage();
  const AppLanguage other = first == AppLanguage::ko ? AppLanguage::en : AppLanguage::ko;
  EXPECT_GE(changesDuring(recording, [&] { model->preferences().setLanguage(other); }), 1);
  EXPECT_GE(changesDuring(live, [&] { model->preferences().setLanguage(first); }), 1);
}

TEST_F(AdaptorNotifications, metersAreAnnouncedApartAndAnAdaptorWithoutModelHearsNothing) {
  AudioSectionState audio;
  audio.setModel(model);
  int meters = 0;
  QObject::connect(&audio, &ModelViewState::metersChanged, [&] { ++meters; });

  EXPECT_EQ(changesDuring(audio, [&] { model->audio().setSystemAudioBars(std::vector<double>(16, 0.5)); }), 0);
  EXPECT_EQ(meters, 1);
  EXPECT_EQ(changesDuring(audio, [&] { model->audio().setIsMicEnabled(true); }), 1);

  audio.setModel(nullptr);
  EXPECT_EQ(changesDuring(audio, [&] { model->audio().setIsMicEnabled(false); }), 0);
  model->audio().setMicAudioBars(std::vector<double>(16, 0.5));
  EXPECT_EQ(meters, 2);  // the one announcing that the model is gone
}

}  // namespace
