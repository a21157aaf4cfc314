#include "IsolatedEnvironment.h"
#include "media/MediaProbe.h"
#include "media/TestRecording.h"

#include "capture/engine/RecordingFile.h"
#include "capture/engine/RecordingFileSetup.h"
#include "core/Localization.h"
#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

namespace {

class RefusedPacketRecording : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    languageBefore_ = L10n::current();
    L10n::setCurrent(AppLanguage::en);
  }
  void TearDown() override {
    L10n::setCurrent(languageBefore_);
    IsolatedEnvironment::TearDown();
  }

 private:
  AppLanguage languageBefore_ = AppLanguage::en;
};

// The container refuses a packet in the middle of a recording, the session's
// file writing through the real writer: pictures a tick of the encoder's
// clock apart right after a still picture, whose reordered decode times
// overtake the time one of them shows. The session's file reports the
// refusal as its cause, and its finish still finishes the writer: the file
// becomes a plain movie with everything before the refused packet, not the
// fragments a cancelled writer leaves.
TEST_F(RefusedPacketRecording, theFileNamesTheRefusalAndIsFinishedAsAPlainMovie) {
  constexpr int frameRate = 30;
  const QString path = root() + QStringLiteral("/refused.mp4");
  FfmpegMediaFileWriterFactory writers;
  RecordingFileSetup::Options options;
  options.path = path;
  options.width = 320;
  options.height = 240;
  options.fps = frameRate;
  auto opened = RecordingFileSetup::open(writers, options);
  ASSERT_TRUE(std::holds_alternative<RecordingFileSetup::OpenedWriter>(opened));
  // Kept to wait for room, as the capture's pace would leave it.
  const MediaFileWriter* writer = std::get<RecordingFileSetup::OpenedWriter>(opened).writer.get();
  std::vector<std::pair<QString, QString>> failures;
  RecordingFile file([&](const QString& failed, const QString& cause) { failures.emplace_back(failed, cause); });
  file.open(std::move(std::get<RecordingFileSetup::OpenedWriter>(opened)), path);
  const auto ready = [&] {
    return writer->isVideoReadyForMoreData() || writer->status() != MediaFileWriter::Status::writing;
  };
  const auto appendPicture = [&](int index, MediaTime time) {
    auto picture = std::make_shared<PixelBuffer>(options.width, options.height);
    paintPattern(*picture, index);
    ASSERT_TRUE(waitFor(ready));
    file.appendPicture(picture, picture, time, false);
  };

  for (int tick = 0; tick < frameRate; ++tick) appendPicture(tick, MediaTime(tick, frameRate));
  // The writer's repeats push the last moving picture out of the encoder;
  // long after them it writes the picture as a still one, which ends the
  // encoder's stream.
  for (int tick = frameRate; tick < 4 * frameRate; ++tick) {
    ASSERT_TRUE(waitFor(ready));
    file.holdStillPicture(MediaTime(tick, frameRate));
  }
  const MediaTime still(10 * frameRate, frameRate);
  file.holdStillPicture(still);
  for (int step = 1; step < 10 * frameRate && failures.empty(); ++step) {
    appendPicture(step, still + MediaTime(step, 90'000));
  }
  ASSERT_EQ(failures.size(), 1u) << "the container took every picture";
  EXPECT_EQ(failures.front().first.toStdString(), path.toStdString());
  EXPECT_EQ(failures.front().second.toStdString(), "the file format refused what the video encoder gave");

  EXPECT_FALSE(file.finish(still + MediaTime(frameRate, frameRate))) << "a failed recording given as finished";
  const std::vector<std::string> boxes = topLevelBoxes(path);
  const auto holds = [&](const char* type) { return std::find(boxes.begin(), boxes.end(), type) != boxes.end(); };
  EXPECT_TRUE(holds("moov"));
  EXPECT_FALSE(holds("moof")) << "left in fragments, not finished";
  // Up to the still picture and the first of the fresh stream's, a few
  // ticks of the encoder's clock after it.
  EXPECT_NEAR(decodeVideo(path).lastFrameTime, still.seconds(), 0.001);
}

}  // namespace
