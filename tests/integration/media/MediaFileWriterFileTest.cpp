#include "IsolatedEnvironment.h"
#include "MediaProbe.h"
#include "TestRecording.h"

#include "core/Localization.h"
#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"
#include "platform/media/ffmpeg/MediaTexts.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

namespace {

using Status = MediaFileWriter::Status;

class MediaFileWriterFile : public IsolatedEnvironment {
 protected:
  std::unique_ptr<MediaFileWriter> create(const QString& name) {
    QString error;
    auto writer = FfmpegMediaFileWriterFactory().create(root() + u'/' + name, error);
    EXPECT_TRUE(writer) << error.toStdString();
    return writer;
  }

  // The reason, which reaches notices, in `language`.
  static QString createFails(const QString& path, AppLanguage language) {
    const AppLanguage before = L10n::current();
    L10n::setCurrent(language);
    QString error;
    EXPECT_FALSE(FfmpegMediaFileWriterFactory().create(path, error));
    L10n::setCurrent(before);
    return error;
  }

  // A writer of pictures alone, in fragments of a second, whose session
  // began at `origin`; none when it did not start.
  std::unique_ptr<MediaFileWriter> startPicturesOnly(const QString& name, MediaTime& origin,
                                                     const RecordingPlan& plan = {}) {
    auto writer = create(name);
    if (!writer || !writer->addVideoInput(videoSettingsFor(plan))) return nullptr;
    writer->setMovieFragmentInterval(1);
    if (!writer->startWriting()) return nullptr;
    origin = MediaTime::hostTimeNow();
    writer->startSession(origin);
    return writer;
  }

  // Whether a picture shows at each of `times`, to within a millisecond.
  static ::testing::AssertionResult showsPicturesAt(const DecodedVideo& video, const std::vector<double>& times) {
    for (const double time : times) {
      const bool shown = std::any_of(video.times.begin(), video.times.end(),
                                     [time](double shownAt) { return std::abs(shownAt - time) < 0.001; });
      if (!shown) {
        ::testing::AssertionResult missing = ::testing::AssertionFailure();
        missing << "no picture at " << time << " s; pictures at";
        for (const double shownAt : video.times) missing << ' ' << shownAt;
        return missing;
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Pictures of `codec` at an uneven pace, as a capture that skips some on a
  // busy machine gives them, for `ticks` of a 30 fps clock; with `heldUntil`,
  // the last one then held still until that tick, as at a stop after the
  // screen stood still. The finished file's path; empty, with a failure
  // added, when it was not written.
  QString writeUnevenPictures(const QString& name, VideoTrackSettings::Codec codec, int ticks,
                              std::optional<int> heldUntil = std::nullopt) {
    RecordingPlan plan;
    plan.codec = codec;
    auto writer = create(name);
    if (!writer || !writer->addVideoInput(videoSettingsFor(plan))) return {};
    writer->setMovieFragmentInterval(1);
    if (!writer->startWriting()) return {};
    const MediaTime origin = MediaTime::hostTimeNow();
    writer->startSession(origin);
    for (int index = 0, tick = 0; tick < ticks; ++index) {
      auto picture = std::make_shared<PixelBuffer>(plan.width, plan.height);
      paintPattern(*picture, index);
      if (!waitFor([&] { return writer->isVideoReadyForMoreData(); }) ||
          !writer->appendVideo(picture, origin + MediaTime(tick, plan.frameRate))) {
        ADD_FAILURE() << "picture " << index << " refused";
        return {};
      }
      tick += 1 + index % 4;
    }
    if (heldUntil && !writer->appendLastPictureUntil(origin + MediaTime(*heldUntil, plan.frameRate))) return {};
    if (!finishWriting(*writer) || writer->status() != Status::completed) {
      ADD_FAILURE() << writer->errorDescription().value_or(QString()).toStdString();
      return {};
    }
    return root() + u'/' + name;
  }

  static bool contains(const std::vector<std::string>& boxes, const char* type) {
    return std::find(boxes.begin(), boxes.end(), type) != boxes.end();
  }
};

// Written in fragments, finished as a plain file that players can seek in.
TEST_F(MediaFileWriterFile, finishedMovieIsPlainWithItsIndexFirstAndSeekable) {
  auto writer = create(QStringLiteral("plain.mp4"));
  ASSERT_TRUE(writer);
  RecordingPlan plan;
  plan.seconds = 3;
  plan.fragmentSeconds = 0.5;
  QString problem;
  ASSERT_TRUE(writeRecording(*writer, plan, problem)) << problem.toStdString();

  const std::vector<std::string> boxes = topLevelBoxes(root() + QStringLiteral("/plain.mp4"));
  EXPECT_FALSE(contains(boxes, "moof"));
  EXPECT_FALSE(contains(boxes, "mfra"));
  ASSERT_TRUE(contains(boxes, "moov"));
  ASSERT_TRUE(contains(boxes, "mdat"));
  EXPECT_LT(std::find(boxes.begin(), boxes.end(), "moov"), std::find(boxes.begin(), boxes.end(), "mdat"));
  // Key frames every 2 s: seeking to 2.5 s lands on the one at 2 s.
  const std::optional<double> landed = seekVideo(root() + QStringLiteral("/plain.mp4"), 2.5);
  ASSERT_TRUE(landed);
  EXPECT_NEAR(*landed, 2.0, 0.001);
  // Nothing of ours is left beside it.
  EXPECT_EQ(QDir(root()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plain.mp4")});
}

TEST_F(MediaFileWriterFile, cancelledRecordingKeepsWhatWasWritten) {
  auto writer = create(QStringLiteral("cancelled.mp4"));
  ASSERT_TRUE(writer);
  writer->setMovieFragmentInterval(0.5);
  ASSERT_TRUE(writer->addVideoInput(videoSettingsFor(RecordingPlan{})));
  ASSERT_TRUE(writer->startWriting());
  const MediaTime origin = MediaTime::hostTimeNow();
  writer->startSession(origin);
  for (int i = 0; i < 60; ++i) {
    auto picture = std::make_shared<PixelBuffer>(320, 240);
    paintPattern(*picture, i);
    ASSERT_TRUE(waitFor([&] { return writer->isVideoReadyForMoreData(); }));
    ASSERT_TRUE(writer->appendVideo(picture, origin + MediaTime(i, 30)));
  }
  writer->cancelWriting();
  EXPECT_EQ(writer->status(), Status::cancelled);
  EXPECT_FALSE(writer->appendVideo(std::make_shared<PixelBuffer>(320, 240), origin + MediaTime(60, 30)));

  const DecodedVideo decoded = decodeVideo(root() + QStringLiteral("/cancelled.mp4"));
  EXPECT_GE(decoded.frames, 15);
}

TEST_F(MediaFileWriterFile, cancellingBeforeWritingLeavesNoFile) {
  auto writer = create(QStringLiteral("never.mp4"));
  ASSERT_TRUE(writer);
  EXPECT_TRUE(QFile::exists(root() + QStringLiteral("/never.mp4")));  // the name is taken at once
  writer->cancelWriting();
  EXPECT_EQ(writer->status(), Status::cancelled);
  EXPECT_FALSE(QFile::exists(root() + QStringLiteral("/never.mp4")));
}

// What the recording engine does at a stop before the first picture.
TEST_F(MediaFileWriterFile, cancellingBeforeTheFirstSampleLeavesNoFile) {
  auto writer = create(QStringLiteral("unused.mp4"));
  ASSERT_TRUE(writer);
  writer->setMovieFragmentInterval(5);
  ASSERT_TRUE(writer->addVideoInput(videoSettingsFor(RecordingPlan{})));
  ASSERT_TRUE(writer->addAudioInput(AudioTrackSettings{}));
  ASSERT_TRUE(writer->startWriting());
  writer->startSession(MediaTime::hostTimeNow());
  writer->cancelWriting();
  EXPECT_EQ(writer->status(), Status::cancelled);
  EXPECT_FALSE(QFile::exists(root() + QStringLiteral("/unused.mp4")));
}

// A screen that stood still gives one picture, written again where the
// recording ended. Each picture lasts until the next; the last one a frame.
TEST_F(MediaFileWriterFile, aStillPictureLastsToItsRepeatAndALonePictureStillPlays) {
  struct Case {
    const char* name;
    std::vector<double> times;  // seconds
    double duration;            // of the video track, seconds
  };
  const Case cases[] = {
      {"lone", {0}, 1.0 / 30},
      {"repeated", {0, 2}, 2 + 1.0 / 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QStringLiteral("%1.mp4").arg(QLatin1String(c.name));
    auto writer = create(name);
    ASSERT_TRUE(writer);
    writer->setMovieFragmentInterval(5);
    ASSERT_TRUE(writer->addVideoInput(videoSettingsFor(RecordingPlan{})));
    ASSERT_TRUE(writer->startWriting());
    const MediaTime origin = MediaTime::hostTimeNow();
    writer->startSession(origin);
    auto picture = std::make_shared<PixelBuffer>(320, 240);
    paintPattern(*picture, 0);
    for (const double time : c.times) {
      ASSERT_TRUE(waitFor([&] { return writer->isVideoReadyForMoreData(); }));
      ASSERT_TRUE(writer->appendVideo(picture, origin + MediaTime::fromSeconds(time, 90'000)));
    }
    ASSERT_TRUE(finishWriting(*writer));
    ASSERT_EQ(writer->status(), Status::completed);

    const std::optional<ProbedMovie> movie = probeMovie(root() + u'/' + name);
    ASSERT_TRUE(movie);
    ASSERT_TRUE(movie->first(AVMEDIA_TYPE_VIDEO));
    EXPECT_NEAR(movie->first(AVMEDIA_TYPE_VIDEO)->duration, c.duration, 0.01);
    EXPECT_EQ(decodeVideo(root() + u'/' + name).frames, static_cast<int>(c.times.size()));
  }
}

// A still stretch between two moving ones: the last moving picture goes in
// again until the encoder has let it out, then ends the encoder's stream as
// a key frame and is written again later as it is; the moving pictures after
// it come from a fresh stream. Every picture decodes.
TEST_F(MediaFileWriterFile, aStillStretchIsWrittenWithoutEncodingAndMotionAfterItPlays) {
  constexpr int frameRate = 30;
  MediaTime origin;
  auto writer = startPicturesOnly(QStringLiteral("still-between.mp4"), origin);
  ASSERT_TRUE(writer);
  const auto at = [&](int tick) { return origin + MediaTime(tick, frameRate); };
  const auto appendMoving = [&](int tick) {
    auto picture = std::make_shared<PixelBuffer>(320, 240);
    paintPattern(*picture, tick);
    ASSERT_TRUE(waitFor([&] { return writer->isVideoReadyForMoreData(); }));
    ASSERT_TRUE(writer->appendVideo(picture, at(tick)));
  };
  for (int tick = 0; tick < 30; ++tick) appendMoving(tick);
  std::vector<int> written;
  for (int tick = 30; tick < 150; ++tick) {
    ASSERT_TRUE(waitFor([&] { return writer->isVideoReadyForMoreData(); }));
    if (writer->appendUnchangedVideo(at(tick))) written.push_back(tick);
  }
  // At once at every tick while the encoder holds the last moving picture,
  // then two seconds after the last one written, then every two.
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.front(), 30);
  size_t repeats = 1;
  while (repeats < written.size() && written[repeats] == written[repeats - 1] + 1) ++repeats;
  EXPECT_LT(repeats, written.size()) << "no still picture after the repeats";
  for (size_t i = repeats; i < written.size(); ++i) EXPECT_EQ(written[i], written[i - 1] + 2 * frameRate);
  const int stillWrites = static_cast<int>(written.size());
  for (int tick = 150; tick < 180; ++tick) appendMoving(tick);
  ASSERT_TRUE(finishWriting(*writer));
  ASSERT_EQ(writer->status(), Status::completed) << writer->errorDescription().value_or(QString()).toStdString();

  const QString path = root() + QStringLiteral("/still-between.mp4");
  const DecodedVideo video = decodeVideo(path);
  EXPECT_EQ(video.frames, 30 + stillWrites + 30);
  EXPECT_NEAR(video.lastFrameTime, 179.0 / frameRate, 0.01);
}

// A screen that stood still from the start, its picture written once more
// where the recording ended, as the engine does: the track lasts to that
// end, although the repeats that pushed the first picture out of the
// encoder were still held for reordering.
TEST_F(MediaFileWriterFile, aPictureHeldStillToTheEndLastsToTheEnd) {
  constexpr int frameRate = 30;
  const QString path = root() + QStringLiteral("/held.mp4");
  MediaTime origin;
  auto writer = startPicturesOnly(QStringLiteral("held.mp4"), origin);
  ASSERT_TRUE(writer);
  auto picture = std::make_shared<PixelBuffer>(320, 240);
  paintPattern(*picture, 0);
  ASSERT_TRUE(writer->appendVideo(picture, origin));
  for (int tick = 1; tick < 2 * frameRate; ++tick) {
    ASSERT_TRUE(waitFor([&] { return writer->isVideoReadyForMoreData(); }));
    writer->appendUnchangedVideo(origin + MediaTime(tick, frameRate));
    // Ticks a few milliseconds apart, so the encoder works through some of
    // the repeats meanwhile, as it does between a capture's ticks.
    QThread::msleep(5);
  }
  ASSERT_TRUE(waitFor([&] { return writer->isVideoReadyForMoreData(); }));
  ASSERT_TRUE(writer->appendLastPictureUntil(origin + MediaTime(2 * frameRate, frameRate)));
  ASSERT_TRUE(finishWriting(*writer));
  ASSERT_EQ(writer->status(), Status::completed) << writer->errorDescription().value_or(QString()).toStdString();

  const std::optional<ProbedMovie> movie = probeMovie(path);
  ASSERT_TRUE(movie);
  ASSERT_TRUE(movie->first(AVMEDIA_TYPE_VIDEO));
  // Its decode time may come a frame or two before it shows.
  EXPECT_NEAR(movie->first(AVMEDIA_TYPE_VIDEO)->duration, 2, 2.0 / frameRate);
  EXPECT_NEAR(decodeVideo(path).lastFrameTime, 2.0, 0.01);
}

// The stop comes while the encoder is behind, its queue full, as when HEVC
// cannot keep up on a busy machine: the last picture is taken all the same,
// and the track lasts to the end of the recording, not to the last picture
// the encoder had room for.
// The encoder may catch up in the instant between the queue filling and the
// stop, and the case would be missed. Only the test adds counted work to the
// queue, and the last picture goes in uncounted: a queue still full once the
// last picture is in was full when it came. Until then a fresh writer tries
// again. Pictures of noise at full size keep the encoder busy, so that it
// seldom catches up in that instant (and a writer that counted the last
// picture, refilling a queue that had just made room, seldom slips through).
TEST_F(MediaFileWriterFile, theLastPictureIsTakenWhileTheEncoderIsBehind) {
  constexpr int frameRate = 30;
  constexpr int tries = 10;
  RecordingPlan plan;
  plan.width = 1920;
  plan.height = 1080;
  const std::vector<PixelBufferRef> pictures = {noisePicture(plan.width, plan.height, 1),
                                                noisePicture(plan.width, plan.height, 2)};
  for (int attempt = 0; attempt < tries; ++attempt) {
    const QString name = QStringLiteral("behind-%1.mp4").arg(attempt);
    MediaTime origin;
    auto writer = startPicturesOnly(name, origin, plan);
    ASSERT_TRUE(writer);
    int appended = 0;
    for (; writer->isVideoReadyForMoreData(); ++appended) {
      ASSERT_LT(appended, 10 * frameRate) << "the encoder kept up with every picture";
      ASSERT_TRUE(writer->appendVideo(pictures[appended % 2], origin + MediaTime(appended, frameRate)));
    }
    const MediaTime end = origin + MediaTime(appended + frameRate, frameRate);
    ASSERT_TRUE(writer->appendLastPictureUntil(end)) << "the last picture was refused";
    if (writer->isVideoReadyForMoreData()) continue;
    ASSERT_TRUE(finishWriting(*writer));
    ASSERT_EQ(writer->status(), Status::completed) << writer->errorDescription().value_or(QString()).toStdString();
    EXPECT_NEAR(decodeVideo(root() + u'/' + name).lastFrameTime, static_cast<double>(appended + frameRate) / frameRate,
                0.01);
    return;
  }
  FAIL() << "the encoder never stayed behind: each of " << tries
         << " times its queue had room again before the last picture was in";
}

// Pictures at an uneven pace up to the last moment, as a capture that skips
// some on a busy machine gives them: the finished track lasts until its
// latest picture has shown, in both codecs.
TEST_F(MediaFileWriterFile, anUnevenlyPacedTrackLastsUntilItsLatestPictureHasShown) {
  constexpr int frameRate = 30;
  for (const VideoTrackSettings::Codec codec : {VideoTrackSettings::Codec::h264, VideoTrackSettings::Codec::hevc}) {
    const bool hevc = codec == VideoTrackSettings::Codec::hevc;
    SCOPED_TRACE(hevc ? "HEVC" : "H.264");
    const QString path =
        writeUnevenPictures(hevc ? QStringLiteral("uneven-hevc.mp4") : QStringLiteral("uneven-h264.mp4"), codec,
                            2 * frameRate);
    ASSERT_FALSE(path.isEmpty());

    const std::optional<ProbedMovie> movie = probeMovie(path);
    ASSERT_TRUE(movie);
    const ProbedStream* video = movie->first(AVMEDIA_TYPE_VIDEO);
    ASSERT_TRUE(video);
    const double latest = decodeVideo(path).lastFrameTime;
    EXPECT_GE(video->start + video->duration, latest + 1.0 / frameRate - 0.001) << "latest picture at " << latest;
  }
}

// Uneven pictures, then the last one held still until the stop, as a loaded
// capture of a screen that stops changing gives them: the encoder's stream
// before the still stretch ends with a picture shown after pictures decoded
// later. The movie and its picture track end where the last picture does,
// not that much later.
TEST_F(MediaFileWriterFile, aTrackEndsWithItsLastPictureAfterAStillStretch) {
  constexpr int frameRate = 30;
  constexpr int stop = 2 * frameRate;
  for (const VideoTrackSettings::Codec codec : {VideoTrackSettings::Codec::h264, VideoTrackSettings::Codec::hevc}) {
    const bool hevc = codec == VideoTrackSettings::Codec::hevc;
    SCOPED_TRACE(hevc ? "HEVC" : "H.264");
    const QString path = writeUnevenPictures(hevc ? QStringLiteral("held-hevc.mp4") : QStringLiteral("held-h264.mp4"),
                                             codec, frameRate, stop);
    ASSERT_FALSE(path.isEmpty());

    const std::optional<ProbedMovie> movie = probeMovie(path);
    ASSERT_TRUE(movie);
    const ProbedStream* video = movie->first(AVMEDIA_TYPE_VIDEO);
    ASSERT_TRUE(video);
    const double end = static_cast<double>(stop + 1) / frameRate;
    EXPECT_NEAR(decodeVideo(path).lastFrameTime, static_cast<double>(stop) / frameRate, 0.001);
    EXPECT_NEAR(video->start + video->duration, end, 0.002);
    EXPECT_NEAR(movie->duration, end, 0.002);
  }
}

// Sound that begins after the session, as the capture's first block does
// (within the encoder's priming, or a good while later when the sound server
// answers after the first picture), and ends part way into the encoder's
// last frame: the finished track plays to its last sample, and no further.
TEST_F(MediaFileWriterFile, theSoundKeepsItsLastSamplesAndEndsThere) {
  constexpr int length = toneSampleRate;
  for (const int offset : {480, toneSampleRate * 3 / 10}) {
    SCOPED_TRACE(offset);
    const QString name = QStringLiteral("end-%1.m4a").arg(offset);
    auto writer = create(name);
    ASSERT_TRUE(writer && writer->addAudioInput(AudioTrackSettings{}));
    writer->setMovieFragmentInterval(1);
    ASSERT_TRUE(writer->startWriting());
    const MediaTime origin = MediaTime::hostTimeNow();
    writer->startSession(origin);
    for (int first = 0; first < length; first += 480) {
      const auto block = AudioSampleBuffer::pcm16Stereo(toneBlock(first, 480, 0.5), toneSampleRate,
                                                        origin + MediaTime(offset + first, toneSampleRate));
      ASSERT_TRUE(waitFor([&] { return writer->isAudioReadyForMoreData(); }));
      ASSERT_TRUE(writer->appendAudio(block)) << "at " << first;
    }
    ASSERT_TRUE(finishWriting(*writer));
    ASSERT_EQ(writer->status(), Status::completed) << writer->errorDescription().value_or(QString()).toStdString();

    const std::optional<ProbedMovie> movie = probeMovie(root() + u'/' + name);
    ASSERT_TRUE(movie);
    const ProbedStream* sound = movie->first(AVMEDIA_TYPE_AUDIO);
    ASSERT_TRUE(sound);
    // To the millisecond the movie counts in, and at most the encoder's last
    // frame of padding after it.
    const double end = static_cast<double>(offset + length) / toneSampleRate;
    EXPECT_GE(sound->start + sound->duration, end - 0.001);
    EXPECT_LE(sound->start + sound->duration, end + 1024.0 / toneSampleRate);
    EXPECT_LE(movie->duration, end + 1024.0 / toneSampleRate);
  }
}

// A screen that changes only once a second, as under a ticking clock: its
// pictures reach the file within the first fragments, while it is being
// written, instead of waiting in the encoder for the pictures after them.
TEST_F(MediaFileWriterFile, aScreenChangingOnceASecondIsInTheFileWhileItIsWritten) {
  constexpr int frameRate = 30;
  const QString path = root() + QStringLiteral("/ticking.mp4");
  MediaTime origin;
  auto writer = startPicturesOnly(QStringLiteral("ticking.mp4"), origin);
  ASSERT_TRUE(writer);
  for (int tick = 0; tick < 3 * frameRate; ++tick) {
    ASSERT_TRUE(waitFor([&] { return writer->isVideoReadyForMoreData(); }));
    const MediaTime time = origin + MediaTime(tick, frameRate);
    if (tick % frameRate == 0) {
      auto picture = std::make_shared<PixelBuffer>(320, 240);
      paintPattern(*picture, tick);
      ASSERT_TRUE(writer->appendVideo(picture, time));
    } else {
      writer->appendUnchangedVideo(time);
    }
  }

  // At least the first second of pictures is readable while the writer still runs.
  EXPECT_TRUE(waitFor([&] { return decodeVideo(path).lastFrameTime >= 1.0; })) << decodeVideo(path).lastFrameTime;
  ASSERT_TRUE(finishWriting(*writer));
  EXPECT_EQ(writer->status(), Status::completed);
}

// A still screen with sound running ahead of it, as the capture delivers
// them: the sound cuts the fragments, so a still picture can be the first
// of its track in a fragment, after a stretch with no picture at all. It
// must still show at its own time, in the file as it is written (what a
// killed recording leaves) and once finished, not a frame after the
// picture before it.
TEST_F(MediaFileWriterFile, aStillPictureAfterAGapShowsAtItsTimeWhileWrittenAndFinished) {
  constexpr int frameRate = 30;
  constexpr double seconds = 7;
  // How far the sound runs ahead of the pictures.
  constexpr double soundAhead = 0.4;
  const QString path = root() + QStringLiteral("/still-with-sound.mp4");
  auto writer = create(QStringLiteral("still-with-sound.mp4"));
  ASSERT_TRUE(writer);
  ASSERT_TRUE(writer->addVideoInput(videoSettingsFor(RecordingPlan{})));
  ASSERT_TRUE(writer->addAudioInput(AudioTrackSettings{}));
  writer->setMovieFragmentInterval(1);
  ASSERT_TRUE(writer->startWriting());
  const MediaTime origin = MediaTime::hostTimeNow();
  writer->startSession(origin);
  auto picture = std::make_shared<PixelBuffer>(320, 240);
  paintPattern(*picture, 0);
  ASSERT_TRUE(writer->appendVideo(picture, origin));
  int64_t soundFrames = 0;
  const auto appendSoundUntil = [&](double until) {
    for (; soundFrames < until * toneSampleRate; soundFrames += 480) {
      const auto block = AudioSampleBuffer::pcm16Stereo(std::vector<int16_t>(2 * 480), toneSampleRate,
                                                        origin + MediaTime(soundFrames, toneSampleRate));
      ASSERT_TRUE(waitFor([&] { return writer->isAudioReadyForMoreData(); }));
      ASSERT_TRUE(writer->appendAudio(block));
    }
  };
  std::vector<double> written;
  for (int tick = 1; tick < seconds * frameRate; ++tick) {
    appendSoundUntil(static_cast<double>(tick) / frameRate + soundAhead);
    ASSERT_TRUE(waitFor([&] { return writer->isVideoReadyForMoreData(); }));
    if (writer->appendUnchangedVideo(origin + MediaTime(tick, frameRate))) {
      written.push_back(static_cast<double>(tick) / frameRate);
    }
    // Paced a little, so the encoder and the muxer work alongside.
    QThread::msleep(2);
  }
  // The repeats that push the picture out of the encoder come one tick
  // apart; the still pictures after them seconds apart.
  std::vector<double> stills;
  std::copy_if(written.begin(), written.end(), std::back_inserter(stills),
               [&](double time) { return time > written.front() + 1; });
  ASSERT_GE(stills.size(), 2u);

  // The sound goes on until the fragment holding the second still picture
  // is in the file, which then holds every picture up to it: the first, its
  // repeats and the stills. That fragment is cut once a second of sound
  // follows its start, and where the fragments start depends on when the
  // encoders' threads handed their packets to the muxer (a key frame after
  // pictures in a fragment cuts it too): how much sound the file holds says
  // nothing of it, and the sound given so far may not have cut it yet.
  const auto picturesUpToSecondStill =
      1 + std::count_if(written.begin(), written.end(), [&](double time) { return time <= stills[1]; });
  ASSERT_TRUE(waitFor([&] {
    if (decodeVideo(path).frames >= picturesUpToSecondStill) return true;
    appendSoundUntil(static_cast<double>(soundFrames) / toneSampleRate + 0.1);
    return false;
  })) << "the second still picture never reached the file while the sound went on";
  EXPECT_TRUE(showsPicturesAt(decodeVideo(path), {stills[0], stills[1]})) << "while written";

  ASSERT_TRUE(writer->appendLastPictureUntil(origin + MediaTime::fromSeconds(seconds, 90'000)));
  ASSERT_TRUE(finishWriting(*writer));
  ASSERT_EQ(writer->status(), Status::completed) << writer->errorDescription().value_or(QString()).toStdString();
  const std::optional<ProbedMovie> movie = probeMovie(path);
  ASSERT_TRUE(movie && movie->first(AVMEDIA_TYPE_VIDEO));
  EXPECT_NEAR(movie->first(AVMEDIA_TYPE_VIDEO)->duration, seconds, 0.1) << "finished";
  stills.push_back(seconds);
  EXPECT_TRUE(showsPicturesAt(decodeVideo(path), stills)) << "finished";
}

// Pictures a tick of the encoder's clock (1/90000 s) apart right after a
// still picture: the fresh stream after the still reorders them, and their
// decode times, which must come after the still's, overtake the time one of
// them shows. The container refuses that packet. A capture never gives
// pictures this close; here they make the container refuse a packet in the
// middle of a recording, every part of the writer being the real one. The
// recording fails and names the refusal; its file is finished as a plain
// movie that holds every picture written before.
TEST_F(MediaFileWriterFile, aPacketTheContainerRefusesFailsTheRecordingAndTheFileIsFinishedWithWhatCameBefore) {
  constexpr int frameRate = 30;
  const QString path = root() + QStringLiteral("/refused.mp4");
  MediaTime origin;
  auto writer = startPicturesOnly(QStringLiteral("refused.mp4"), origin);
  ASSERT_TRUE(writer);
  const auto ready = [&] { return writer->isVideoReadyForMoreData() || writer->status() != Status::writing; };
  std::vector<double> written;  // seconds
  for (int tick = 0; tick < frameRate; ++tick) {
    auto picture = std::make_shared<PixelBuffer>(320, 240);
    paintPattern(*picture, tick);
    ASSERT_TRUE(waitFor(ready));
    ASSERT_TRUE(writer->appendVideo(picture, origin + MediaTime(tick, frameRate)));
    written.push_back(static_cast<double>(tick) / frameRate);
  }
  // The repeats push the last moving picture out of the encoder; long after
  // them the picture is written as a still one, which ends the encoder's
  // stream.
  for (int tick = frameRate; tick < 4 * frameRate; ++tick) {
    ASSERT_TRUE(waitFor(ready));
    if (writer->appendUnchangedVideo(origin + MediaTime(tick, frameRate))) {
      written.push_back(static_cast<double>(tick) / frameRate);
    }
  }
  const MediaTime still = origin + MediaTime(10 * frameRate, frameRate);
  ASSERT_TRUE(waitFor(ready));
  ASSERT_TRUE(writer->appendUnchangedVideo(still));
  written.push_back(10);
  for (int step = 1; step < 10 * frameRate && writer->status() == Status::writing; ++step) {
    auto picture = std::make_shared<PixelBuffer>(320, 240);
    paintPattern(*picture, step);
    ASSERT_TRUE(waitFor(ready));
    writer->appendVideo(picture, still + MediaTime(step, 90'000));
  }

  ASSERT_EQ(writer->status(), Status::failed) << "the container took every picture";
  EXPECT_EQ(writer->errorDescription().value_or(QString()).toStdString(),
            MediaTexts::videoPacketRefused().toStdString());
  ASSERT_TRUE(finishWriting(*writer));
  EXPECT_EQ(writer->status(), Status::failed);
  const std::vector<std::string> boxes = topLevelBoxes(path);
  EXPECT_TRUE(contains(boxes, "moov"));
  EXPECT_FALSE(contains(boxes, "moof")) << "not finished as a plain movie";
  EXPECT_TRUE(showsPicturesAt(decodeVideo(path), written));
}

TEST_F(MediaFileWriterFile, finishingWithoutSamplesGivesAnEmptyMovie) {
  auto writer = create(QStringLiteral("empty.mp4"));
  ASSERT_TRUE(writer);
  writer->setMovieFragmentInterval(1);
  ASSERT_TRUE(writer->addVideoInput(videoSettingsFor(RecordingPlan{})));
  ASSERT_TRUE(writer->addAudioInput(AudioTrackSettings{}));
  ASSERT_TRUE(writer->startWriting());
  writer->startSession(MediaTime::hostTimeNow());
  ASSERT_TRUE(finishWriting(*writer));
  EXPECT_EQ(writer->status(), Status::completed);
  const std::optional<ProbedMovie> movie = probeMovie(root() + QStringLiteral("/empty.mp4"));
  ASSERT_TRUE(movie);  // an empty movie: the muxer leaves out tracks without samples
  for (const ProbedStream& stream : movie->streams) EXPECT_EQ(stream.packets, 0);
}

TEST_F(MediaFileWriterFile, neverReplacesAnExistingFile) {
  const QString path = root() + QStringLiteral("/taken.mp4");
  const QByteArray original("somebody's precious file");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(original);
  file.close();

  EXPECT_EQ(createFails(path, AppLanguage::en), QStringLiteral("a file named %1 already exists").arg(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), original);
}

TEST_F(MediaFileWriterFile, aMissingFolderIsNamed) {
  EXPECT_EQ(createFails(root() + QStringLiteral("/nowhere/movie.mp4"), AppLanguage::ko),
            QStringLiteral("폴더가 없습니다 (%1/nowhere)").arg(root()));
}

TEST_F(MediaFileWriterFile, anUnusableFolderGivesTheSystemsReason) {
  QFile notAFolder(root() + QStringLiteral("/plain-file"));
  ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
  notAFolder.close();
  const QString path = root() + QStringLiteral("/plain-file/movie.mp4");
  EXPECT_EQ(createFails(path, AppLanguage::en),
            QStringLiteral("the file %1 cannot be created (a file is in the folder's place)").arg(path));
  EXPECT_EQ(createFails(path, AppLanguage::ko),
            QStringLiteral("파일을 만들 수 없습니다 (%1: 폴더 자리에 같은 이름의 파일이 있음)").arg(path));
}

TEST_F(MediaFileWriterFile, anUnknownExtensionIsRefused) {
  const QString error = createFails(root() + QStringLiteral("/movie.xyz"), AppLanguage::ko);
  EXPECT_TRUE(error.contains(QStringLiteral(".mp4"))) << error.toStdString();
  EXPECT_FALSE(QFile::exists(root() + QStringLiteral("/movie.xyz")));
}

TEST_F(MediaFileWriterFile, anM4aRefusesVideo) {
  auto writer = create(QStringLiteral("voice.m4a"));
  ASSERT_TRUE(writer);
  EXPECT_FALSE(writer->addVideoInput(videoSettingsFor(RecordingPlan{})));
  EXPECT_TRUE(writer->addAudioInput(AudioTrackSettings{}));
}

}  // namespace
