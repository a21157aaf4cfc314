/*
 * Integration tests that put the FFmpeg-backed media file writer under load, using the same call
 * order as a recording: add inputs, startWriting, startSession, append, then cancel or finish. The
 * first test appends 1080p pictures at 20 Mbit/s faster than the encoder drains them. It checks
 * that the writer reports no room, refuses frames, and keeps each append call short. The second
 * records into a 1 MB tmpfs until the writer fails, then checks the reason text in Korean, that
 * later appends are refused, and that what reached the disk still decodes.
 */
#include "IsolatedEnvironment.h"
#include "MediaProbe.h"
#include "TestRecording.h"

#include "core/Localization.h"
#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Status = MediaFileWriter::Status;
using Clock = std::chrono::steady_clock;

class MediaFileWriterLoad : public IsolatedEnvironment {};

TEST_F(MediaFileWriterLoad, appendsNeverBlockWhenTheEncoderFallsBehind) {
  QString error;
  auto writer = FfmpegMediaFileWriterFactory().create(root() + QStringLiteral("/busy.mp4"), error);
  ASSERT_TRUE(writer) << error.toStdString();
  RecordingPlan plan;
  plan.width = 1920;
  plan.height = 1080;
  VideoTrackSettings settings = videoSettingsFor(plan);
  settings.averageBitRate = 20'000'000;
  ASSERT_TRUE(writer->addVideoInput(settings));
  ASSERT_TRUE(writer->startWriting());
  const MediaTime origin = MediaTime::hostTimeNow();
  writer->startSession(origin);
  // The two pictures alternate by i % 2, so consecutive appends never pass the same buffer.
  const std::vector<PixelBufferRef> pictures = {noisePicture(1920, 1080, 1), noisePicture(1920, 1080, 2)};

  int refused = 0;
  bool sawNotReady = false;
  std::vector<Clock::duration> appendTimes;
  // Stops after 20 refusals or 200 attempts; frame i is stamped i/30 s after the origin, so i = 45
  // lands 1.5 s in.
  for (int i = 0; i < 200 && refused < 20; ++i) {
    // Sampled before each append and latched, so one moment without room anywhere in the run is
    // enough.
    sawNotReady = sawNotReady || !writer->isVideoReadyForMoreData();
    const auto before = Clock::now();
    // A refused append returns false, which adds 1 to the count.
    refused += !writer->appendVideo(pictures[i % 2], origin + MediaTime(i, 30));
    appendTimes.push_back(Clock::now() - before);
  }
  EXPECT_TRUE(sawNotReady);
  // A writer that waited for room would never refuse a frame.
  EXPECT_GE(refused, 20);
  // The median, as a loaded machine may preempt any single call.
  std::nth_element(appendTimes.begin(), appendTimes.begin() + appendTimes.size() / 2, appendTimes.end());
  // nth_element puts the middle timing at index size/2, for example index 100 of 200 appends,
  // without sorting the rest.
  EXPECT_LT(appendTimes[appendTimes.size() / 2], std::chrono::milliseconds(1));
  // Cancelling gives the status cancelled, not failed or completed.
  writer->cancelWriting();
  EXPECT_EQ(writer->status(), Status::cancelled);
}

// A tiny file system of its own, so the test can fill it. Needs root.
class SmallDisk {
 public:
  // mounted_ is true only when mount exits with 0; the test skips rather than fail when it is
  // false.
  explicit SmallDisk(const QString& folder) : folder_(folder) {
    QDir().mkpath(folder_);
    mounted_ = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                           QStringLiteral("-o"), QStringLiteral("size=1m"),
                                                           QStringLiteral("tmpfs"), folder_}) == 0;
  }
  ~SmallDisk() {
    // A lazy unmount detaches the folder even if the writer still holds a file open in it.
    if (mounted_) QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), folder_});
  }
  bool mounted() const { return mounted_; }

 private:
  QString folder_;
  bool mounted_ = false;
};

TEST_F(MediaFileWriterLoad, aFullDiskFailsTheRecordingWithTheReason) {
  SmallDisk disk(root() + QStringLiteral("/small"));
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  // Saved so the interface language can be put back once the error text has been checked.
  const AppLanguage languageBefore = L10n::current();
  L10n::setCurrent(AppLanguage::ko);
  QString error;
  const QString path = root() + QStringLiteral("/small/full.mp4");
  auto writer = FfmpegMediaFileWriterFactory().create(path, error);
  ASSERT_TRUE(writer) << error.toStdString();
  // Short fragments mean whole fragments reach the disk before it fills, so some playable content
  // survives the failure.
  writer->setMovieFragmentInterval(0.25);
  RecordingPlan plan;
  plan.width = 640;
  plan.height = 480;
  VideoTrackSettings settings = videoSettingsFor(plan);
  settings.averageBitRate = 20'000'000;
  ASSERT_TRUE(writer->addVideoInput(settings));
  ASSERT_TRUE(writer->addAudioInput(AudioTrackSettings{}));
  ASSERT_TRUE(writer->startWriting());
  const MediaTime origin = MediaTime::hostTimeNow();
  writer->startSession(origin);
  const std::vector<PixelBufferRef> pictures = {noisePicture(640, 480, 1), noisePicture(640, 480, 2)};

  // At 20 Mbit/s one megabyte lasts well under a second of the recording.
  for (int i = 0; i < 300 && writer->status() == Status::writing; ++i) {
    // Waits for room instead of dropping pictures, but stops waiting once the writer leaves the
    // writing state, for example when it has failed.
    waitFor([&] { return writer->isVideoReadyForMoreData() || writer->status() != Status::writing; });
    writer->appendVideo(pictures[i % 2], origin + MediaTime(i, 30));
    // Audio block i starts at sample i*1600 on the same origin, for example block 3 at sample
    // 4800.
    const auto tone = AudioSampleBuffer::pcm16Stereo(toneBlock(i * 1600, 1600, 0.5), toneSampleRate,
                                                     origin + MediaTime(i * 1600, toneSampleRate));
    writer->appendAudio(tone);
  }
  waitFor([&] { return writer->status() != Status::writing; });

  ASSERT_EQ(writer->status(), Status::failed);
  ASSERT_TRUE(writer->errorDescription());
  // The reason reaches a notice as it is: in the interface language.
  EXPECT_EQ(*writer->errorDescription(), QStringLiteral("파일에 쓸 수 없습니다 (%1: 디스크 공간 부족)").arg(path));
  L10n::setCurrent(languageBefore);
  EXPECT_FALSE(writer->isVideoReadyForMoreData());
  // Once failed, the writer refuses appends even when their time is far ahead.
  EXPECT_FALSE(writer->appendVideo(pictures[0], origin + MediaTime(1000, 30)));
  // Finishing a failed writer still completes as a call, and the status stays failed.
  ASSERT_TRUE(finishWriting(*writer));
  EXPECT_EQ(writer->status(), Status::failed);
  // What reached the disk plays up to the last whole fragment, whatever part
  // of the next one the disk took before it was full.
  const std::optional<ProbedMovie> kept = probeMovie(path);
  ASSERT_TRUE(kept);
  EXPECT_GT(decodeVideo(path).frames, 0);
}

}  // namespace
