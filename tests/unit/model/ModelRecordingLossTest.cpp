// What the user learns when a recording loses something on the way: a file
// that stops taking samples mid-session, and pictures that never reached it.
#include "RecordingSessionFixture.h"
#include "model/session/SessionModel.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

class RecordingLoss : public RecordingSessionFixture {
 protected:
  QString toast() { return harness.model().session().statusToastMessage().value_or(QString()); }
  WriterLog& writer() { return *harness.writers.logs.back(); }
  QString writtenName() { return QFileInfo(writer().path).fileName(); }
  // What a real writer leaves in the save folder once it has taken samples.
  void leaveFileOnDisk() {
    QFile file(writer().path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  bool libraryLists(const QString& name) {
    const auto& entries = harness.model().library().libraryEntries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LibraryMediaEntry& entry) { return entry.filename() == name; });
  }
};

TEST_F(RecordingLoss, aFileThatStopsTakingSamplesEndsTheSessionAndTheToastNamesWhereTheRecordingIsKept) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  deliverFrame(1.0);
  leaveFileOnDisk();
  writer().failNextAppend = true;  // the disk is full from here on
  deliverFrame(1.1);
  deliverFrame(1.2);

  ASSERT_TRUE(waitUntilIdle());
  // With the writer's own reason: the save folder itself tells nothing here.
  EXPECT_EQ(toast(), u"⚠️ The recording stopped: its file could not be written any more (No space left on "
                     u"device). What was recorded until then is kept in “"_s +
                         writtenName() + u"”."_s);
  // Not claimed as a finished recording, yet listed with the others.
  EXPECT_FALSE(model.session().latestSavedItem());
  EXPECT_FALSE(writer().finished);
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return libraryLists(writtenName()); }));
  EXPECT_EQ(harness.screenCapture.streams.back()->stopped, true);
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return harness.systemAudio.running() == 1; }));  // the idle meter

  // The next session records as usual.
  ASSERT_TRUE(startRecording());
  deliverFrame(2.0);
  model.stopActiveRecording();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.session().latestSavedItem().has_value(); }));
  EXPECT_EQ(toast(), u"Video saved: "_s + writtenName());
}

// Audio files are written in fragments too: what was written stays.
TEST_F(RecordingLoss, anAudioFileThatFailsKeepsWhatItWrote) {
  auto& model = openModel();
  model.preferences().setVideoFileFormat(VideoFileFormat::m4a);
  L10n::setCurrent(AppLanguage::ko);
  ASSERT_TRUE(startRecording());
  deliverSound(1.0);
  writer().failNextAppend = true;
  deliverSound(1.01);
  deliverSound(1.02);

  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(toast(), u"⚠️ 녹화 파일을 더 이상 쓸 수 없어(No space left on device) 녹화를 멈췄습니다. "
                     u"그때까지 녹화된 영상은 “"_s +
                         writtenName() + u"”에 남아 있습니다."_s);
}

TEST_F(RecordingLoss, aFailureThatComesWhileTheUserStopsStillNamesTheFile) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  deliverFrame(1.0);
  writer().failWhileFinishing = true;
  model.stopActiveRecording();

  ASSERT_TRUE(waitUntilIdle());
  EXPECT_TRUE(toast().endsWith(u"What was recorded until then is kept in “"_s + writtenName() + u"”."_s))
      << toast().toStdString();
  EXPECT_FALSE(model.session().latestSavedItem());
}

TEST_F(RecordingLoss, theSavedToastCountsTheDroppedPicturesOnlyWhenThereWereAny) {
  auto& model = openModel();
  ASSERT_TRUE(startRecording());
  deliverFrame({std::make_shared<PixelBuffer>(64, 64), MediaTime::fromSeconds(1.0, 1'000'000'000),
                VideoFrame::Status::complete, 3});
  writer().videoReady = false;
  deliverFrame(1.1);
  model.stopActiveRecording();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.session().latestSavedItem().has_value(); }));
  EXPECT_EQ(toast(), u"Video saved: "_s + writtenName() + u" — 4 frames were dropped."_s);

  model.dismissQuickPreview();
  L10n::setCurrent(AppLanguage::ko);
  ASSERT_TRUE(startRecording());
  deliverFrame(2.0);
  writer().videoReady = false;
  deliverFrame(2.1);
  model.stopActiveRecording();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.session().latestSavedItem().has_value(); }));
  EXPECT_EQ(toast(), u"영상 저장 완료: "_s + writtenName() + u" — 프레임 1개가 누락되었습니다."_s);

  // An unchanged tick has nothing to lose, even when the writer is not ready.
  model.dismissQuickPreview();
  L10n::setCurrent(AppLanguage::en);
  ASSERT_TRUE(startRecording());
  const auto still = std::make_shared<PixelBuffer>(64, 64);
  deliverFrame({still, MediaTime::fromSeconds(3.0, 1'000'000'000), VideoFrame::Status::complete, 0});
  writer().videoReady = false;
  // As the capture does, the unchanged tick carries the picture it had.
  deliverFrame({still, MediaTime::fromSeconds(3.1, 1'000'000'000), VideoFrame::Status::idle, 1});
  model.stopActiveRecording();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.session().latestSavedItem().has_value(); }));
  EXPECT_EQ(toast(), u"Video saved: "_s + writtenName() + u" — 1 frame was dropped."_s);
}

}  // namespace
