// A screen that stands still gives the capture a single picture: the file
// must still play that picture for as long as the recording ran, whether or
// not any sound came.
#include "EventLoopWait.h"
#include "RecordingTest.h"
#include "media/MediaProbe.h"
#include "sound/PrivatePulseDaemon.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <optional>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QRect stillArea(300, 200, 320, 240);
constexpr uint32_t stillColour = 0x3070c0;
// Generous: what matters is that the picture lasts, not to the frame.
constexpr double durationTolerance = 0.5;

RecordingSessionRequest stillAreaRequest(const QString& path) {
  RecordingSessionRequest request;
  request.mode = CaptureTargetMode::area;
  request.areaRect = QRectF(stillArea);
  request.outputPath = path;
  return request;
}

// Records for about `duration`; the file, or none. The time actually
// recorded goes to `recorded`.
std::optional<QString> recordStill(EngineHarness& engine, const QString& path, std::chrono::milliseconds duration,
                                   double& recorded) {
  if (const auto error = engine.start(stillAreaRequest(path))) {
    ADD_FAILURE() << "the recording did not start: " << error->message.toStdString();
    return std::nullopt;
  }
  QElapsedTimer clock;
  clock.start();
  spinFor(duration);
  recorded = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  return engine.stop();
}

void expectThePictureLasts(const QString& path, double recorded) {
  const std::optional<ProbedMovie> movie = probeMovie(path);
  ASSERT_TRUE(movie);
  ASSERT_TRUE(movie->first(AVMEDIA_TYPE_VIDEO));
  EXPECT_NEAR(movie->duration, recorded, durationTolerance);
  EXPECT_NEAR(movie->first(AVMEDIA_TYPE_VIDEO)->duration, recorded, durationTolerance);
  const DecodedVideo video = decodeVideo(path);
  EXPECT_GE(video.frames, 1);
  EXPECT_NEAR(video.lastFrameTime, recorded, durationTolerance);
}

// The shared engine as the other recording tests expect it: system audio on.
struct SystemAudioSwitchedOnAfterwards {
  RecordingEngine& engine;
  ~SystemAudioSwitchedOnAfterwards() { engine.configureAudio(true, false, std::nullopt); }
};

// A recording on a sound server of its own whose output is suspended, so
// not one sound sample ever comes. Its own suite, so that the shared engine
// of the other suites never runs beside this one.
class SilentSoundServerRecording : public RecordingTest {};

}  // namespace

TEST_F(RecordingTest, aStillScreenWithoutSystemAudioOrMicrophoneLastsAsLongAsTheRecording) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  RecordingEngine& engine = harness().engine();
  const SystemAudioSwitchedOnAfterwards restore{engine};
  engine.configureAudio(false, false, std::nullopt);
  display().createWindow(stillArea, stillColour);
  display().sync();

  double recorded = 0;
  const QString path = pathFor(u"still.mp4"_s);
  ASSERT_EQ(recordStill(harness(), path, 2s, recorded), path);
  expectThePictureLasts(path, recorded);
}

// The capture's first frame may or may not come before the stop: either
// way the outcome is sound, never an empty or unplayable file.
TEST_F(RecordingTest, stoppingRightAfterTheStartSavesAPlayableFileOrNone) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  display().createWindow(stillArea, stillColour);
  display().sync();
  const QString path = pathFor(u"instant.mp4"_s);
  ASSERT_FALSE(harness().start(stillAreaRequest(path)));
  if (harness().stop()) {
    EXPECT_GE(decodeVideo(path).frames, 1);
  } else {
    EXPECT_FALSE(QFileInfo::exists(path)) << "a recording that is none was left behind";
  }
}

TEST_F(SilentSoundServerRecording, aStillScreenWithoutAnySoundStillPlaysItsPictureToTheEnd) {
  REQUIRE_TEST_SERVICE("xvfb");
  const PrivatePulseDaemon silent;
  ASSERT_TRUE(silent.isRunning());
  ASSERT_TRUE(silent.pactl({u"suspend-sink"_s, PrivatePulseDaemon::sinkName, u"1"_s}));
  EngineHarness engine(silent.server());
  display().warpPointer(1919, 1079);
  display().createWindow(stillArea, stillColour);
  display().sync();

  double recorded = 0;
  const QString path = pathFor(u"silent.mp4"_s);
  ASSERT_EQ(recordStill(engine, path, 2s, recorded), path);
  expectThePictureLasts(path, recorded);
}
