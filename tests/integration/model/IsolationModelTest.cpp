// Two applications play steady tones, each with a window of its own; the
// user picks one window, lowers its listening volume in the mixer and
// records, through the same model calls the control bar makes, over a real
// sound server of the test's own. The files are read back with FFmpeg, and
// what the speakers play is recorded from the output's monitor.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "RealServicesModel.h"
#include "display/TestDisplay.h"
#include "media/MediaProbe.h"
#include "sound/OutputMonitor.h"
#include "sound/PrivatePulseDaemon.h"
#include "sound/ServerView.h"
#include "sound/ToneContinuity.h"
#include "sound/ToneLevel.h"
#include "sound/TonePlayer.h"

#include "core/Localization.h"
#include "fakes/FakeApplicationQuit.h"
#include "model/session/SessionModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

constexpr int sampleRate = 48'000;
constexpr double isolatedFrequency = 440;
constexpr double otherFrequency = 1000;
// Both together stay below the mixer's soft clipping.
constexpr double toneAmplitude = 0.3;
constexpr double toneSeconds = 90;
constexpr double listenVolume = 0.15;
constexpr auto engineLimit = 20s;
// Building waits for a new private sink to deliver, up to 3 s.
constexpr auto isolationLimit = 8s;
// The edges of a file, where the encoder fades in and out.
constexpr double edgeSeconds = 0.3;
const QString realOutput = PrivatePulseDaemon::sinkName;
const QString isolatedSink = u"brivora_isolated"_s;
const QRect isolatedWindowRect(100, 100, 400, 300);
const QRect otherWindowRect(700, 100, 400, 300);

double decibels(double amplitude, double reference) { return 20 * std::log10(amplitude / reference); }

struct Take {
  std::vector<float> left;
  ToneContinuity continuity;
  double seconds() const { return double(left.size()) / sampleRate; }
  // The typical amplitude of a tone between two moments of the take.
  double level(double frequency, double from, double to) const {
    return typicalAmplitude(left, frequency, sampleRate, from, to);
  }
};

class IsolationThroughTheModel : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    REQUIRE_TEST_SERVICE("xvfb");
    REQUIRE_TEST_SERVICE("pulseaudio");
    L10n::setCurrent(AppLanguage::en);
    previousServer = qgetenv("PULSE_SERVER");
    ASSERT_TRUE(daemon.isRunning());
    ASSERT_TRUE(display.isConnected());
    // The program's sound services all find the server here.
    qputenv("PULSE_SERVER", daemon.server().toUtf8());

    ASSERT_TRUE(isolatedTone.play(daemon.server()));
    ASSERT_TRUE(otherTone.play(daemon.server()));
    isolatedPID = static_cast<int32_t>(isolatedTone.processID());
    ASSERT_TRUE(spinUntil([&] { return server.streamOf(isolatedPID) && server.streamOf(otherTone.processID()); }, 5s));
    window(isolatedWindowRect, u"Lecture"_s, isolatedPID);
    window(otherWindowRect, u"Music"_s, static_cast<int32_t>(otherTone.processID()));

    real = std::make_unique<RealServicesModel>(root() + u"/Recordings"_s, quit);
    ASSERT_TRUE(real->waitUntilUnlocked());
    model().preferences().setVideoFileFormat(VideoFileFormat::m4a);
  }

  void TearDown() override {
    real.reset();
    if (previousServer) qputenv("PULSE_SERVER", *previousServer);
    IsolatedEnvironment::TearDown();
  }

  AppViewModel& model() { return real->model(); }

  void window(const QRect& rect, const QString& title, int32_t pid) {
    const xcb_window_t id = display.createWindow(rect, 0x305070);
    display.describe(id, title, u"Player"_s, u"player"_s, pid);
    display.sync();
  }

  // As the control bar's window button and a click on the window do.
  bool pickIsolatedWindow() {
    display.warpPointer(isolatedWindowRect.center().x(), isolatedWindowRect.center().y());
    display.sync();
    CaptureTargetModel& target = model().captureTarget();
    target.selectMode(CaptureTargetMode::window);
    target.confirmHoveredWindowSelection();
    return target.selectedWindow() && target.selectedWindow()->ownerPID == isolatedPID;
  }

  bool isolated() { return server.sinkOf(isolatedPID) == isolatedSink; }

  // Picking a window starts the system audio afresh, and a new stream can
  // stay silent for two seconds: a recording begins once the meter has
  // shown sound for half a second.
  bool waitForSystemAudio() {
    int loud = 0;
    const QMetaObject::Connection counting = QObject::connect(&model().audio(), &AudioInputsModel::systemAudioLevelChanged, [&] {
      if (model().audio().systemAudioLevel() > 0.1f) ++loud;
    });
    const bool heard = spinUntil([&] { return loud >= 10; }, 5s);
    QObject::disconnect(counting);
    return heard;
  }

  // Records for `seconds`, doing what `during` holds at its moment (seconds
  // from the start), and returns the file's left channel.
  Take record(double seconds, const std::map<double, std::function<void()>>& during = {}) {
    const auto saved = model().session().latestSavedItem();
    model().toggleStartStopRecording();
    if (!spinUntil([&] { return model().session().recordingState() == RecordingState::recording; }, engineLimit)) {
      ADD_FAILURE() << "the recording did not start: "
                    << model().session().statusToastMessage().value_or(QString()).toStdString();
      return {};
    }
    double now = 0;
    for (const auto& [at, action] : during) {
      spinFor(std::chrono::milliseconds(static_cast<int>((at - now) * 1000)));
      now = at;
      action();
    }
    spinFor(std::chrono::milliseconds(static_cast<int>((seconds - now) * 1000)));
    model().toggleStartStopRecording();
    if (!spinUntil([&] { return model().session().latestSavedItem() && model().session().latestSavedItem() != saved; }, engineLimit)) {
      ADD_FAILURE() << "the recording was not saved";
      return {};
    }
    Take take{decodeAudioChannel(model().session().latestSavedItem()->url, 0), {}};
    const auto edge = static_cast<size_t>(edgeSeconds * sampleRate);
    if (take.left.size() > 2 * edge) {
      take.continuity = ToneContinuity::of(std::span(take.left).subspan(edge, take.left.size() - 2 * edge),
                                           {isolatedFrequency, otherFrequency}, toneAmplitude);
    }
    return take;
  }

  FakeApplicationQuit quit;
  PrivatePulseDaemon daemon;
  ServerView server{daemon};
  TestDisplay display;
  TonePlayer isolatedTone{isolatedFrequency, toneAmplitude, toneSeconds};
  TonePlayer otherTone{otherFrequency, toneAmplitude, toneSeconds};
  int32_t isolatedPID = 0;
  std::optional<QByteArray> previousServer;  // set while ours is in the environment
  std::unique_ptr<RealServicesModel> real;
};

TEST_F(IsolationThroughTheModel, thePickedApplicationIsRecordedWholeAtFullLevelAndHeardWholeAtTheListeningLevel) {
  ASSERT_TRUE(pickIsolatedWindow());
  ASSERT_TRUE(waitForSystemAudio());
  const Take reference = record(4);
  ASSERT_GT(reference.seconds(), 3);
  EXPECT_EQ(reference.continuity.breaks(), 0) << reference.continuity.described();
  const double isolatedReference = reference.level(isolatedFrequency, 0.5, 3.5);
  const double otherReference = reference.level(otherFrequency, 0.5, 3.5);
  ASSERT_NEAR(isolatedReference, toneAmplitude, 0.2 * toneAmplitude);
  ASSERT_NEAR(otherReference, toneAmplitude, 0.2 * toneAmplitude);

  model().audio().setLectureListenVolume(listenVolume);
  ASSERT_TRUE(spinUntil([&] { return isolated(); }, isolationLimit));
  EXPECT_EQ(server.sinkOf(static_cast<int32_t>(otherTone.processID())), realOutput);
  EXPECT_EQ(server.defaultSink(), realOutput);

  // What the speakers play, while the window is picked again and while the
  // listening volume changes during a recording.
  OutputMonitor speakers(daemon.server(), realOutput);
  ASSERT_TRUE(speakers.isRecording());
  spinFor(1s);
  ASSERT_TRUE(pickIsolatedWindow());
  ASSERT_TRUE(waitForSystemAudio());
  const auto listen = [&](double volume) { return [&, volume] { model().audio().setLectureListenVolume(volume); }; };
  const Take isolatedTake =
      record(10, {{2.0, listen(0.4)}, {4.0, listen(listenVolume)}, {6.0, listen(0.0)}, {8.0, listen(listenVolume)}});
  const std::vector<float> heard = speakers.leftChannel();
  ASSERT_GT(isolatedTake.seconds(), 9);

  // In the file: both whole, each at the level it had without isolation.
  EXPECT_EQ(isolatedTake.continuity.breaks(), 0) << isolatedTake.continuity.described();
  const double end = isolatedTake.seconds() - 0.5;
  EXPECT_NEAR(decibels(isolatedTake.level(isolatedFrequency, 0.5, end), isolatedReference), 0, 1);
  EXPECT_NEAR(decibels(isolatedTake.level(otherFrequency, 0.5, end), otherReference), 0, 1);
  // From the speakers: both whole; the picked one at the listening level
  // (while picked again), the other at its own.
  const ToneContinuity speakersContinuity =
      ToneContinuity::of(heard, {isolatedFrequency, otherFrequency}, toneAmplitude);
  EXPECT_EQ(speakersContinuity.breaks(), 0) << speakersContinuity.described();
  EXPECT_NEAR(typicalAmplitude(heard, isolatedFrequency, sampleRate, 0.2, 1.8), listenVolume * toneAmplitude,
              0.15 * listenVolume * toneAmplitude);
  EXPECT_NEAR(typicalAmplitude(heard, otherFrequency, sampleRate, 0.2, 1.8), toneAmplitude, 0.1 * toneAmplitude);

  model().audio().setLectureListenVolume(1.0);
  EXPECT_TRUE(spinUntil([&] { return server.sinkOf(isolatedPID) == realOutput; }, isolationLimit));
  real.reset();
  EXPECT_TRUE(server.ourModules().isEmpty()) << server.ourModules().join(u'\n').toStdString();
  EXPECT_EQ(server.sinkOf(isolatedPID), realOutput);
  EXPECT_EQ(server.defaultSink(), realOutput);
}

TEST_F(IsolationThroughTheModel, theSpeakerVolumeChangesWhatIsHeardAndNeverTheRecording) {
  ASSERT_TRUE(pickIsolatedWindow());
  ASSERT_TRUE(waitForSystemAudio());
  // The mixer's speaker slider, as the model sets it.
  const auto speaker = [&](double volume) { return [&, volume] { model().audio().setSpeakerVolume(volume); }; };
  double isolatedReference = 0, otherReference = 0;
  for (const double listening : {1.0, listenVolume}) {
    SCOPED_TRACE(testing::Message() << "listening volume " << listening);
    model().audio().setLectureListenVolume(listening);
    if (listening < 1) {
      ASSERT_TRUE(spinUntil([&] { return isolated(); }, isolationLimit));
    }

    ServerView::Volume lowered, muted;
    const Take take = record(6, {{2.0, speaker(0.2)},
                                 {3.5, [&] { lowered = server.volumeOf(realOutput); }},
                                 {4.0, speaker(0.0)},
                                 {5.5, [&] { muted = server.volumeOf(realOutput); }}});
    model().audio().setSpeakerVolume(1.0);
    ASSERT_GT(take.seconds(), 5.5);

    // The real output is what the slider set.
    EXPECT_EQ(lowered.percent, 20);
    EXPECT_FALSE(lowered.muted);
    EXPECT_TRUE(muted.muted);
    if (listening < 1) {
      EXPECT_EQ(server.volumeOf(isolatedSink).percent, 100);
    }
    // The file: the same level before, at 20 % and muted.
    if (isolatedReference == 0) {
      isolatedReference = take.level(isolatedFrequency, 0.5, 1.9);
      otherReference = take.level(otherFrequency, 0.5, 1.9);
      ASSERT_NEAR(isolatedReference, toneAmplitude, 0.2 * toneAmplitude);
      ASSERT_NEAR(otherReference, toneAmplitude, 0.2 * toneAmplitude);
    }
    for (const auto& [from, to] : {std::pair(0.5, 1.9), std::pair(2.5, 3.9), std::pair(4.5, 5.5)}) {
      SCOPED_TRACE(testing::Message() << "from " << from << " s to " << to << " s");
      EXPECT_NEAR(decibels(take.level(isolatedFrequency, from, to), isolatedReference), 0, 1);
      EXPECT_NEAR(decibels(take.level(otherFrequency, from, to), otherReference), 0, 1);
    }
    EXPECT_EQ(take.continuity.breaks(), 0) << take.continuity.described();
  }
}

}  // namespace
