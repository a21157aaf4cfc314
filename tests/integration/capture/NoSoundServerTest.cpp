// Without a sound server the picture can still be recorded, as long as no
// sound is asked for; asking for sound says why it cannot be had.
#include "EventLoopWait.h"
#include "RecordingTest.h"
#include "core/Localization.h"
#include "core/ScreenCoordConverter.h"
#include "media/MediaProbe.h"

#include <QDir>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QRect stillArea(300, 200, 320, 240);
constexpr double durationTolerance = 0.5;

// Its own suite: its engine never runs beside the shared one.
class NoSoundServer : public RecordingTest {
 protected:
  // A socket path nothing listens on.
  QString deadServer() const { return u"unix:"_s + root() + u"/no-sound-server"_s; }

  RecordingSessionRequest request(const QString& name) const {
    RecordingSessionRequest request;
    request.mode = CaptureTargetMode::area;
    request.areaAppKitRect = ScreenCoordConverter::quartzToAppKit(QRectF(stillArea));
    request.outputURL = pathFor(name);
    return request;
  }
};

}  // namespace

TEST_F(NoSoundServer, recordsThePictureWhenNoSoundIsAskedFor) {
  REQUIRE_TEST_SERVICE("xvfb");
  display().createWindow(stillArea, 0x3070c0);
  display().sync();
  EngineHarness engine(deadServer());
  engine.engine().configureAudio(false, false, std::nullopt);
  double recorded = 0;
  const QString path = pathFor(u"picture-only.mp4"_s);
  ASSERT_FALSE(engine.start(request(u"picture-only.mp4"_s)));
  const auto began = std::chrono::steady_clock::now();
  spinFor(3s);
  recorded = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ASSERT_EQ(engine.stop(), path);

  const std::optional<ProbedMovie> movie = probeMovie(path);
  ASSERT_TRUE(movie);
  EXPECT_NEAR(decodeVideo(path).lastFrameTime, recorded, durationTolerance);
  // The sound track is there, silent, and as long as the picture.
  const std::vector<float> sound = decodeAudioChannel(path, 0);
  EXPECT_NEAR(static_cast<double>(sound.size()) / 48'000, recorded, durationTolerance);
  EXPECT_EQ(rootMeanSquare(sound, 0, sound.size()), 0.0);
}

TEST_F(NoSoundServer, refusesARecordingWithSoundAndSaysTheServerIsNotAnswering) {
  REQUIRE_TEST_SERVICE("xvfb");
  EngineHarness engine(deadServer());
  for (const auto& [system, microphone] : {std::pair{true, false}, std::pair{false, true}}) {
    engine.engine().configureAudio(system, microphone, std::nullopt);
    const std::optional<AppError> refused = engine.start(request(u"with-sound.mp4"_s));
    ASSERT_TRUE(refused) << "system audio " << system << ", microphone " << microphone;
    EXPECT_TRUE(refused->message.contains(::tr("사운드 서버가 응답하지 않아", "The sound server is not answering")))
        << refused->message.toStdString();
  }
  engine.engine().configureAudio(false, false, std::nullopt);
  EXPECT_TRUE(QDir(root()).entryList({u"*.mp4"_s}).isEmpty()) << "a refused start left a file behind";
}
