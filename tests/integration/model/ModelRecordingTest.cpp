// The application model records for real: on the X display, with the sound
// server's system audio, through the FFmpeg writer, driven by the same
// methods the control bar calls; the file it publishes is read back with FFmpeg.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "RealServicesModel.h"
#include "capture/AnimatedWindow.h"
#include "media/MediaProbe.h"

#include "core/Localization.h"
#include "fakes/FakeApplicationQuit.h"
#include "model/session/SessionModel.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

constexpr auto engineLimit = 20s;
// How far the file's length may be from the time recorded on the wall clock.
constexpr double lengthTolerance = 0.5;

double secondsSince(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e9; }

class ModelRecording : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    L10n::setCurrent(AppLanguage::en);
  }

  FakeApplicationQuit quit;
};

TEST_F(ModelRecording, recordsPausesResumesAndStopsIntoAFileThatPlays) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  AnimatedWindow window({200, 150, 640, 480});
  const QString saveFolder = root() + u"/Recordings"_s;
  RealServicesModel real(saveFolder, quit);
  AppViewModel& model = real.model();
  ASSERT_TRUE(real.waitUntilUnlocked());
  model.captureTarget().setTargetMode(CaptureTargetMode::fullScreen);
  const auto state = [&] { return model.session().recordingState(); };
  const auto toast = [&] { return model.session().statusToastMessage().value_or(QString()); };

  model.toggleStartStopRecording();
  ASSERT_TRUE(spinUntil([&] { return state() == RecordingState::recording; }, engineLimit)) << toast().toStdString();
  QElapsedTimer clock;
  clock.start();
  spinFor(1500ms);

  model.togglePauseResume();
  double recorded = secondsSince(clock);
  EXPECT_EQ(state(), RecordingState::paused);
  EXPECT_EQ(toast(), u"Recording paused."_s);
  spinFor(1500ms);

  model.togglePauseResume();
  clock.restart();
  EXPECT_EQ(state(), RecordingState::recording);
  EXPECT_EQ(toast(), u"Recording resumed."_s);
  spinFor(1500ms);

  model.toggleStartStopRecording();
  recorded += secondsSince(clock);
  EXPECT_EQ(state(), RecordingState::stopping);
  ASSERT_TRUE(spinUntil([&] { return model.session().latestSavedItem().has_value(); }, engineLimit));
  EXPECT_EQ(state(), RecordingState::idle);

  const SavedMediaItem item = *model.session().latestSavedItem();
  EXPECT_EQ(item.kind, SavedMediaItem::Kind::video);
  EXPECT_EQ(QFileInfo(item.url).absolutePath(), QFileInfo(saveFolder).absoluteFilePath());
  EXPECT_TRUE(item.url.endsWith(u".mp4"_s));
  ASSERT_TRUE(item.thumbnail);
  EXPECT_FALSE(item.thumbnail->isNull());
  // A busy machine may drop pictures; the toast then counts them.
  const QString saved = u"Video saved: "_s + QFileInfo(item.url).fileName();
  ASSERT_TRUE(toast().startsWith(saved)) << toast().toStdString();
  const QRegularExpressionMatch dropped =
      QRegularExpression(u"^ — (\\d+) frames? (was|were) dropped\\.$"_s).match(toast().mid(saved.size()));
  EXPECT_TRUE(toast() == saved || dropped.hasMatch()) << toast().toStdString();
  const int droppedFrames = dropped.hasMatch() ? dropped.captured(1).toInt() : 0;
  EXPECT_TRUE(spinUntil(
      [&] {
        const auto& entries = model.library().libraryEntries();
        return std::any_of(entries.begin(), entries.end(),
                           [&](const LibraryMediaEntry& entry) { return entry.filename() == item.filename(); });
      },
      engineLimit));

  // The file plays to its end, without the paused stretch.
  const std::optional<ProbedMovie> probed = probeMovie(item.url);
  ASSERT_TRUE(probed);
  ASSERT_TRUE(probed->first(AVMEDIA_TYPE_VIDEO));
  EXPECT_EQ(probed->first(AVMEDIA_TYPE_VIDEO)->codec, "h264") << "H.264 by default";
  EXPECT_TRUE(probed->first(AVMEDIA_TYPE_AUDIO)) << "system audio is on by default";
  EXPECT_NEAR(probed->duration, recorded, lengthTolerance);
  const DecodedVideo decoded = decodeVideo(item.url);
  // Every tick of the busy window had a new picture: what the file lacks,
  // the count accounts for, and no more.
  EXPECT_GE(decoded.frames + droppedFrames, static_cast<int>(recorded * model.preferences().fps() * 0.8))
      << droppedFrames << " dropped";
  EXPECT_LE(decoded.frames + droppedFrames, static_cast<int>(recorded * model.preferences().fps() * 1.1))
      << droppedFrames << " dropped";
  EXPECT_NEAR(decoded.lastFrameTime, recorded, lengthTolerance);
}

}  // namespace
