#include "IsolatedEnvironment.h"
#include "MediaProbe.h"
#include "TestRecording.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class MediaFileWriterCrash : public IsolatedEnvironment {};

// A recorder killed outright leaves a file that plays up to its last
// complete fragment.
TEST_F(MediaFileWriterCrash, aKilledRecordingPlaysUpToItsLastFragment) {
  constexpr double fragmentSeconds = 1;
  constexpr int recordedSeconds = 4;
  const QString path = root() + QStringLiteral("/killed.mp4");
  QProcess recorder;
  recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  recorder.start(QStringLiteral(RECORD_UNTIL_KILLED), {path, QString::number(fragmentSeconds)});
  ASSERT_TRUE(recorder.waitForReadyRead(10'000)) << "the recorder never started";
  ASSERT_EQ(recorder.readLine().trimmed(), "recording");
  std::this_thread::sleep_for(std::chrono::seconds(recordedSeconds));
  recorder.kill();
  ASSERT_TRUE(recorder.waitForFinished(5'000));
  ASSERT_EQ(recorder.exitStatus(), QProcess::CrashExit);

  // What was still in the encoders' lookahead and the last, unfinished
  // fragment is lost; a little slack covers a loaded machine.
  const double kept = recordedSeconds - fragmentSeconds - 0.3;
  const DecodedVideo video = decodeVideo(path);
  EXPECT_GE(video.lastFrameTime, kept) << video.frames << " frames";
  const std::vector<float> audio = decodeAudioChannel(path, 0);
  EXPECT_GE(audio.size() / double(toneSampleRate), kept);
}

}  // namespace
