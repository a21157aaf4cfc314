// Without a sound server the picture can still be recorded, as long as no
// sound is asked for; asking for sound says why it cannot be had. A server
// that goes away mid-recording leaves silence, not a hole or an end.
#include "EventLoopWait.h"
#include "RecordingTest.h"
#include "core/Localization.h"
#include "media/MediaProbe.h"
#include "sound/PrivatePulseDaemon.h"

#include <QDir>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The area recorded; each test puts a window of one colour exactly over it.
const QRect stillArea(300, 200, 320, 240);
// Half a second of slack between the wall time recorded and the lengths of the picture and the
// sound.
constexpr double durationTolerance = 0.5;

// Its own suite: its engine never runs beside the shared one.
class NoSoundServer : public RecordingTest {
 protected:
  // A socket path nothing listens on.
  QString deadServer() const { return u"unix:"_s + root() + u"/no-sound-server"_s; }

  // Records an area rather than a window, so no window id is needed; the file goes to the test's
  // own folder.
  RecordingSessionRequest request(const QString& name) const {
    RecordingSessionRequest request;
    request.mode = CaptureTargetMode::area;
    request.areaRect = QRectF(stillArea);
    request.outputPath = pathFor(name);
    return request;
  }
};

// Picture and sound both last as long as the recording ran.
void expectPictureAndSoundLast(const QString& path, double recorded) {
  ASSERT_TRUE(probeMovie(path));
  EXPECT_NEAR(decodeVideo(path).lastFrameTime, recorded, durationTolerance);
  const std::vector<float> sound = decodeAudioChannel(path, 0);
  // The sample count over 48000 per second gives the track's length: 144000 samples make 3 s.
  EXPECT_NEAR(static_cast<double>(sound.size()) / 48'000, recorded, durationTolerance);
}

// A steady clock, so a change of the wall clock cannot skew the time recorded.
double secondsSince(std::chrono::steady_clock::time_point began) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

}  // namespace

TEST_F(NoSoundServer, recordsThePictureWhenNoSoundIsAskedFor) {
  REQUIRE_TEST_SERVICE("xvfb");
  display().createWindow(stillArea, 0x3070c0);
  display().sync();
  // An engine of the test's own, pointed at the dead server, not the fixture's shared one.
  EngineHarness engine(deadServer());
  // With system audio and microphone both off, the start must succeed without reaching a server.
  engine.engine().configureAudio(false, false, std::nullopt);
  const QString path = pathFor(u"picture-only.mp4"_s);
  ASSERT_FALSE(engine.start(request(u"picture-only.mp4"_s)));
  const auto began = std::chrono::steady_clock::now();
  spinFor(3s);
  const double recorded = secondsSince(began);
  ASSERT_EQ(engine.stop(), path);

  expectPictureAndSoundLast(path, recorded);
  const std::vector<float> sound = decodeAudioChannel(path, 0);
  // A root mean square of exactly zero means every sample is zero, while the checks above require
  // the track to last the full recording.
  EXPECT_EQ(rootMeanSquare(sound, 0, sound.size()), 0.0) << "the sound track is silent";
}

TEST_F(NoSoundServer, aServerThatGoesAwayMidRecordingLeavesSilenceAndIsReportedOnce) {
  REQUIRE_TEST_SERVICE("xvfb");
  display().createWindow(stillArea, 0x3070c0);
  display().sync();
  // A sound server of the test's own, so that killing it does not touch the one other tests use.
  PrivatePulseDaemon server;
  ASSERT_TRUE(server.isRunning());
  EngineHarness engine(server.server());
  std::vector<QString> losses;
  // Each report is kept, so a second report of the same loss would show as a second entry.
  engine.engine().onSystemAudioLost = [&losses](const QString& reason) { losses.push_back(reason); };
  const QString path = pathFor(u"server-gone.mp4"_s);
  ASSERT_FALSE(engine.start(request(u"server-gone.mp4"_s)));
  const auto began = std::chrono::steady_clock::now();
  spinFor(2s);
  // Killed two seconds in; three more seconds follow with no server.
  server.kill();
  spinFor(3s);
  const double recorded = secondsSince(began);
  ASSERT_EQ(engine.stop(), path) << "the session went on and saved its file";
  EXPECT_EQ(losses.size(), 1u);
  // The sound still spans all five seconds, so the time after the kill was filled, not cut.
  expectPictureAndSoundLast(path, recorded);
}

TEST_F(NoSoundServer, refusesARecordingWithSoundAndSaysTheServerIsNotAnswering) {
  REQUIRE_TEST_SERVICE("xvfb");
  EngineHarness engine(deadServer());
  // System audio alone and microphone alone must each be refused.
  for (const auto& [system, microphone] : {std::pair{true, false}, std::pair{false, true}}) {
    engine.engine().configureAudio(system, microphone, std::nullopt);
    const std::optional<AppError> refused = engine.start(request(u"with-sound.mp4"_s));
    ASSERT_TRUE(refused) << "system audio " << system << ", microphone " << microphone;
    // The refusal must say that the sound server is not answering.
    EXPECT_TRUE(refused->message.contains(::tr("사운드 서버가 응답하지 않아", "The sound server is not answering")))
        << refused->message.toStdString();
  }
  engine.engine().configureAudio(false, false, std::nullopt);
  // Any mp4 in the folder fails, so neither refused start may leave one.
  EXPECT_TRUE(QDir(root()).entryList({u"*.mp4"_s}).isEmpty()) << "a refused start left a file behind";
}
