/*
 * Integration tests of LosslessMediaTrimmer on real media files. The fixture gives each test an
 * isolated root with a Solvane folder and sets English localization, since error messages are
 * compared as text. `record` writes a six-second recording with the program's own FFmpeg writer.
 * Parameterized tests trim every container and codec pairing, then check the copy's name, brand,
 * streams, byte-identical packets, and that it plays from the start for the length asked. The
 * remaining tests cover a start between pictures, the whole recording, name collisions, unreadable
 * inputs, a write cut short by a file size limit, re-encoding of tracks the container cannot hold,
 * and asynchronous calls that report on the main thread.
 */
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "TrimProbe.h"
#include "media/MediaProbe.h"
#include "media/TestRecording.h"

#include "core/Localization.h"
#include "core/MainQueue.h"
#include "library/LosslessMediaTrimmer.h"
#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <ostream>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using Codec = VideoTrackSettings::Codec;

namespace {

// Length of each recording, and the end used by the whole-recording trim.
constexpr double recordingSeconds = 6;
// Duration of one picture at 30 pictures per second; used as a tolerance below.
constexpr double frameSeconds = 1.0 / 30;
// One AAC packet carries 1024 samples, so it lasts 1024 divided by toneSampleRate seconds.
constexpr double aacPacketSeconds = 1024.0 / toneSampleRate;
// Fixed clock time given to the trimmer; it appears in copy names as 120000.
const QTime noon(12, 0, 0);

// One kind of recording to trim; codec matters only when video is true.
struct Recording {
  const char* extension;
  Codec codec;
  bool video;
};

// Prints names such as mp4+hevc or m4a, so gtest can say which parameter failed.
std::ostream& operator<<(std::ostream& out, const Recording& r) {
  return out << r.extension << (r.video ? (r.codec == Codec::hevc ? "+hevc" : "+h264") : "");
}

// Every container our writer makes, with each video codec.
const Recording recordings[] = {
    {"mp4", Codec::h264, true}, {"mp4", Codec::hevc, true}, {"mov", Codec::h264, true},
    {"mov", Codec::hevc, true}, {"m4v", Codec::h264, true}, {"m4v", Codec::hevc, true},
    {"m4a", Codec::h264, false},
};

// Lists hidden and system entries too, sorted by name, so the tests can prove that no temporary or
// partial file was left behind.
QStringList folderItems(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray contents(const QString& path) {
  QFile file(path);
  // Returns an empty array when the file cannot be opened.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // These assertions return only from this helper; the calling test continues after a failure.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

void runFfmpeg(const QStringList& arguments) {
  QProcess process;
  // -y overwrites any existing output and -v error keeps only errors, which are printed if the run
  // fails or takes more than 60 seconds.
  process.start(u"ffmpeg"_s, QStringList{u"-v"_s, u"error"_s, u"-y"_s} + arguments);
  const bool finished = process.waitForFinished(60'000);
  ASSERT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
      << process.readAllStandardError().toStdString();
}

// Null when the result holds the copy's path.
const AppError* errorOf(const LosslessMediaTrimmer::Result& result) { return std::get_if<AppError>(&result); }

// Formats a failure as domain, code and message, or a success as the copy's path, for assertion
// messages.
std::string describe(const LosslessMediaTrimmer::Result& result) {
  if (const AppError* error = errorOf(result)) {
    return error->domain.toStdString() + ' ' + std::to_string(error->code) + ": " + error->message.toStdString();
  }
  return std::get<QString>(result).toStdString();
}

class LosslessTrim : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    L10n::setCurrent(AppLanguage::en);
    folder = root() + u"/Solvane"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
  }

  // A recording made by the program's own writer, as a user's would be.
  QString record(const Recording& recording) {
    const QString path = folder + u"/recording."_s + QLatin1String(recording.extension);
    QString error;
    // If no writer can be made, the failure is recorded and the path is still returned, though no
    // file exists there.
    auto writer = FfmpegMediaFileWriterFactory().create(path, error);
    EXPECT_TRUE(writer) << error.toStdString();
    if (!writer) return path;
    RecordingPlan plan;
    plan.codec = recording.codec;
    plan.video = recording.video;
    plan.seconds = recordingSeconds;
    QString problem;
    EXPECT_TRUE(writeRecording(*writer, plan, problem)) << problem.toStdString();
    return path;
  }

  QString folder;
};

class OwnRecordingTrim : public LosslessTrim, public ::testing::WithParamInterface<Recording> {};

// The copy holds the very packets of the source, from the last key frame
// at or before the start on; nothing was encoded again.
void expectSamePackets(const QString& source, const QString& copy, AVMediaType type, double start,
                       double leadIn) {
  // Finds the source packet whose bytes equal the copy's first packet. That packet must be a key
  // frame at or before start minus leadIn, and each later copied packet must equal the source
  // packet at the same offset.
  const std::vector<PacketFacts> original = packetsOf(source, type);
  const std::vector<PacketFacts> copied = packetsOf(copy, type);
  ASSERT_FALSE(copied.empty());
  const auto first = std::find_if(original.begin(), original.end(),
                                  [&](const PacketFacts& packet) { return packet.data == copied.front().data; });
  ASSERT_NE(first, original.end()) << "the copy's first packet is none of the source's";
  EXPECT_TRUE(first->keyFrame);
  EXPECT_LE(first->time, start - leadIn + 1e-6);
  // Keeps first[i] inside the source packets for the loop below.
  ASSERT_LE(copied.size(), size_t(original.end() - first));
  for (size_t i = 0; i < copied.size(); ++i) {
    ASSERT_EQ(copied[i].data.size(), first[i].data.size()) << "packet " << i;
    EXPECT_EQ(copied[i].data, first[i].data) << "packet " << i;
  }
}

TEST_P(OwnRecordingTrim, copiesThePacketsUntouchedIntoTheSameKindOfFile) {
  const Recording& recording = GetParam();
  const QString source = record(recording);
  // Half a second into a two-second group of pictures.
  const double start = 2.5;
  const double end = 4.5;

  const auto result = LosslessMediaTrimmer::writeTrimmedCopy(source, start, end, noon);
  ASSERT_FALSE(errorOf(result)) << describe(result);
  const QString copy = std::get<QString>(result);
  // The copy is named after the source with _Trim_ and the clock time as HHmmss, keeping the
  // source's extension.
  EXPECT_EQ(copy, folder + u"/recording_Trim_120000."_s + QLatin1String(recording.extension));
  // Exactly two items: no temporary file remains beside the copy.
  EXPECT_EQ(folderItems(folder), QStringList({QFileInfo(source).fileName(), QFileInfo(copy).fileName()}));

  const std::optional<ProbedMovie> sourceMovie = probeMovie(source);
  const std::optional<ProbedMovie> copiedMovie = probeMovie(copy);
  ASSERT_TRUE(sourceMovie && copiedMovie);
  EXPECT_EQ(copiedMovie->majorBrand, sourceMovie->majorBrand);
  EXPECT_EQ(streamFactsOf(copy), streamFactsOf(source));
  if (recording.video) expectSamePackets(source, copy, AVMEDIA_TYPE_VIDEO, start, 0);
  // Audio passes one AAC packet of lead-in, so the copy may begin up to a packet before the start.
  expectSamePackets(source, copy, AVMEDIA_TYPE_AUDIO, start, aacPacketSeconds);
}

TEST_P(OwnRecordingTrim, playsFromTheStartForTheLengthAsked) {
  const Recording& recording = GetParam();
  const QString source = record(recording);
  const double start = 2.5;
  const double end = 4.5;

  const auto result = LosslessMediaTrimmer::writeTrimmedCopy(source, start, end, noon);
  ASSERT_FALSE(errorOf(result)) << describe(result);
  const QString copy = std::get<QString>(result);

  if (recording.video) {
    const std::vector<ShownPicture> original = shownPictures(source);
    const std::vector<ShownPicture> copied = shownPictures(copy);
    ASSERT_FALSE(copied.empty());
    // Although the copy's packets begin at an earlier key frame, the first picture shown is at
    // time 0.
    EXPECT_NEAR(copied.front().time, 0, 1e-3);
    const auto atStart = std::find_if(original.begin(), original.end(),
                                      [&](const ShownPicture& p) { return std::abs(p.time - start) < 1e-3; });
    ASSERT_NE(atStart, original.end());
    EXPECT_TRUE(copied.front().pixels == atStart->pixels) << "the first picture shown is not the one at the start";
    // The last picture's time plus one picture gives the length. For example, 60 pictures end at
    // 1.9667 + 0.0333 = 2.0 seconds, which is end minus start.
    EXPECT_NEAR(copied.back().time + frameSeconds, end - start, frameSeconds + 1e-3);
    // 2 seconds at 30 per second is 60 pictures, give or take one.
    EXPECT_NEAR(double(copied.size()), (end - start) / frameSeconds, 1);
  }

  const std::vector<float> original = decodeAudioChannel(source, 0);
  const std::vector<float> copied = decodeAudioChannel(copy, 0);
  // 2 seconds of samples, give or take one AAC packet.
  EXPECT_NEAR(double(copied.size()), (end - start) * toneSampleRate, 1024);
  // The same sound, sample for sample, from the start on.
  const auto offset = static_cast<size_t>(std::lround(start * toneSampleRate));
  ASSERT_GE(original.size(), offset + 4800);
  ASSERT_GE(copied.size(), size_t{4800});
  double largestDifference = 0;
  for (size_t i = 0; i < 4800; ++i) {
    largestDifference = std::max(largestDifference, double(std::abs(copied[i] - original[offset + i])));
  }
  EXPECT_LT(largestDifference, 1e-4);

  const std::optional<ProbedMovie> movie = probeMovie(copy);
  ASSERT_TRUE(movie);
  // Within one picture for video files, or one AAC packet for sound only.
  EXPECT_NEAR(movie->duration, end - start, recording.video ? frameSeconds : aacPacketSeconds);
}

INSTANTIATE_TEST_SUITE_P(EveryContainer, OwnRecordingTrim, ::testing::ValuesIn(recordings));

TEST_F(LosslessTrim, aStartBetweenTwoPicturesShowsThePictureOfThatMoment) {
  const QString source = record({"mp4", Codec::h264, true});
  const double start = 2.51;  // a third of the way into picture 75
  const auto result = LosslessMediaTrimmer::writeTrimmedCopy(source, start, 4, noon);
  ASSERT_FALSE(errorOf(result)) << describe(result);
  const std::vector<ShownPicture> original = shownPictures(source);
  const std::vector<ShownPicture> copied = shownPictures(std::get<QString>(result));
  ASSERT_FALSE(copied.empty());
  // Shown first, at most a picture late; and the source's picture of that time.
  EXPECT_GE(copied.front().time, -frameSeconds);
  EXPECT_LT(copied.front().time, frameSeconds);
  const auto same = std::find_if(original.begin(), original.end(),
                                 [&](const ShownPicture& p) { return p.pixels == copied.front().pixels; });
  ASSERT_NE(same, original.end());
  // The matched source picture's time, minus its time in the copy, recovers the start to within a
  // picture.
  EXPECT_NEAR(same->time - copied.front().time, start, frameSeconds);
}

TEST_F(LosslessTrim, theWholeRecordingCopiesWithItsFirstAndLastPictures) {
  const QString source = record({"mov", Codec::h264, true});
  const auto result = LosslessMediaTrimmer::writeTrimmedCopy(source, 0, recordingSeconds, noon);
  ASSERT_FALSE(errorOf(result)) << describe(result);
  const std::vector<ShownPicture> original = shownPictures(source);
  const std::vector<ShownPicture> copied = shownPictures(std::get<QString>(result));
  // Same number of pictures: nothing is dropped at either end.
  ASSERT_EQ(copied.size(), original.size());
  EXPECT_TRUE(copied.front().pixels == original.front().pixels);
  EXPECT_TRUE(copied.back().pixels == original.back().pixels);
  EXPECT_NEAR(copied.front().time, 0, 1e-3);
}

TEST_F(LosslessTrim, anExistingFileWithTheCopysNameIsLeftAsItWas) {
  const QString source = record({"mp4", Codec::h264, true});
  const QString taken = folder + u"/recording_Trim_120000.mp4"_s;
  writeFile(taken, "the user's own file");

  const auto result = LosslessMediaTrimmer::writeTrimmedCopy(source, 1, 3, noon);
  ASSERT_FALSE(errorOf(result)) << describe(result);
  // A taken name gets " 2" before the extension, and the user's file is left untouched.
  EXPECT_EQ(std::get<QString>(result), folder + u"/recording_Trim_120000 2.mp4"_s);
  EXPECT_EQ(contents(taken), "the user's own file");
  EXPECT_TRUE(probeMovie(std::get<QString>(result)));

  // And again in the same second: a third name.
  const auto again = LosslessMediaTrimmer::writeTrimmedCopy(source, 1, 3, noon);
  ASSERT_FALSE(errorOf(again)) << describe(again);
  EXPECT_EQ(std::get<QString>(again), folder + u"/recording_Trim_120000 3.mp4"_s);
  EXPECT_EQ(folderItems(folder), QStringList({u"recording.mp4"_s, u"recording_Trim_120000 2.mp4"_s,
                                              u"recording_Trim_120000 3.mp4"_s, u"recording_Trim_120000.mp4"_s}));
}

TEST_F(LosslessTrim, aFileThatIsNoRecordingFailsToStartAndLeavesNothing) {
  const QString broken = folder + u"/broken.mp4"_s;
  writeFile(broken, QByteArray(4096, 'x'));
  const QString empty = folder + u"/empty.m4a"_s;
  writeFile(empty, {});

  // Garbage bytes, an empty file and a path that does not exist must all fail the same way.
  for (const QString& path : {broken, empty, folder + u"/missing.mov"_s}) {
    const auto result = LosslessMediaTrimmer::writeTrimmedCopy(path, 1, 3, noon);
    const AppError* error = errorOf(result);
    ASSERT_TRUE(error) << path.toStdString();
    EXPECT_EQ(error->domain, u"SolvaneTrim"_s);
    // -10 is the code for a session that could not be set up.
    EXPECT_EQ(error->code, -10);
    // With FFmpeg's reason in brackets.
    EXPECT_TRUE(error->message.startsWith(u"Failed to initialize trim session ("_s)) << describe(result);
    // An unreadable file reports a duration of 0 rather than an error.
    EXPECT_EQ(LosslessMediaTrimmer::readDurationSeconds(path), 0) << path.toStdString();
  }
  // Only the two files written above remain; no copy was started.
  EXPECT_EQ(folderItems(folder), QStringList({u"broken.mp4"_s, u"empty.m4a"_s}));
}

TEST_F(LosslessTrim, aCopyThatCannotBeWrittenWholeFailsAndLeavesNothing) {
  const QString source = record({"mov", Codec::h264, true});
  const QString taken = folder + u"/recording_Trim_120000.mov"_s;
  writeFile(taken, "the user's own file");
  // Files of this process may grow to 100 kB only: the copy fails part-way.
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // The soft limit drops to 100000 bytes and the hard limit stays, so the old limit can be
  // restored afterwards.
  const rlimit small{100'000, previous.rlim_max};
  // With SIGXFSZ ignored, going over the limit makes the write fail with an error instead of
  // killing the test process.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto result = LosslessMediaTrimmer::writeTrimmedCopy(source, 0.5, 5.5, noon);
  // Both are restored at once, before any assertion could return early with the limit still in
  // place.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  const AppError* error = errorOf(result);
  ASSERT_TRUE(error) << describe(result);
  EXPECT_EQ(error->domain, u"SolvaneTrim"_s);
  // -11 is the code for a failure during the export itself.
  EXPECT_EQ(error->code, -11);
  EXPECT_TRUE(error->message.startsWith(u"Trim export failed ("_s)) << describe(result);
  // The partial copy was removed, and the file already holding the copy's name is unchanged.
  EXPECT_EQ(folderItems(folder), QStringList({u"recording.mov"_s, u"recording_Trim_120000.mov"_s}));
  EXPECT_EQ(contents(taken), "the user's own file");
}

TEST_F(LosslessTrim, tracksTheContainerCannotHoldAreEncodedAgain) {
  // QuickTime Animation pictures and PCM sound in a QuickTime file that is
  // called .mp4: the MP4 muxer takes neither.
  const QString source = folder + u"/raw.mp4"_s;
  // Four seconds of a test pattern and a 440 Hz tone, written as qtrle video and 16-bit PCM in the
  // mov format.
  runFfmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=320x240:rate=30"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
             u"sine=frequency=440:sample_rate=44100"_s, u"-t"_s, u"4"_s, u"-c:v"_s, u"qtrle"_s, u"-c:a"_s,
             u"pcm_s16le"_s, u"-f"_s, u"mov"_s, source});
  const auto result = LosslessMediaTrimmer::writeTrimmedCopy(source, 1, 3, noon);
  ASSERT_FALSE(errorOf(result)) << describe(result);
  const std::optional<ProbedMovie> movie = probeMovie(std::get<QString>(result));
  ASSERT_TRUE(movie);
  // The copy is a true MP4, with its video re-encoded to H.264 and its sound to AAC at the
  // source's sample rate.
  EXPECT_EQ(movie->majorBrand, "isom");
  ASSERT_TRUE(movie->first(AVMEDIA_TYPE_VIDEO) && movie->first(AVMEDIA_TYPE_AUDIO));
  EXPECT_EQ(movie->first(AVMEDIA_TYPE_VIDEO)->codec, "h264");
  EXPECT_EQ(movie->first(AVMEDIA_TYPE_AUDIO)->codec, "aac");
  EXPECT_EQ(movie->first(AVMEDIA_TYPE_AUDIO)->sampleRate, 44100);
  // The 1 to 3 second trim lasts 2 seconds, about 60 pictures.
  EXPECT_NEAR(movie->duration, 2, frameSeconds);
  const std::vector<ShownPicture> copied = shownPictures(std::get<QString>(result));
  ASSERT_FALSE(copied.empty());
  EXPECT_NEAR(copied.front().time, 0, 1e-3);
  EXPECT_NEAR(double(copied.size()), 60, 1);
  EXPECT_NEAR(double(decodeAudioChannel(std::get<QString>(result), 0).size()), 2 * 44100, 1024);
}

TEST_F(LosslessTrim, soundAnM4aCannotHoldBecomesAac) {
  // An upper-case extension; the copy's name below uses lower-case .m4a.
  const QString source = folder + u"/Lecture.M4A"_s;
  runFfmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440:sample_rate=48000"_s, u"-t"_s, u"4"_s, u"-c:a"_s,
             u"pcm_s16le"_s, u"-f"_s, u"mov"_s, source});
  const auto result = LosslessMediaTrimmer::writeTrimmedCopy(source, 1, 3, noon);
  ASSERT_FALSE(errorOf(result)) << describe(result);
  EXPECT_EQ(std::get<QString>(result), folder + u"/Lecture_Trim_120000.m4a"_s);
  const std::optional<ProbedMovie> movie = probeMovie(std::get<QString>(result));
  ASSERT_TRUE(movie);
  // The brand includes a trailing space.
  EXPECT_EQ(movie->majorBrand, "M4A ");
  ASSERT_EQ(movie->streams.size(), size_t{1});
  EXPECT_EQ(movie->streams.front().codec, "aac");
  EXPECT_NEAR(double(decodeAudioChannel(std::get<QString>(result), 0).size()), 2 * 48000, 1024);
}

TEST_F(LosslessTrim, theOperationsRunAwayFromTheMainThreadAndReportOnIt) {
  const QString source = record({"m4v", Codec::h264, true});
  std::optional<double> duration;
  bool durationOnMain = false;
  // The callback runs later; the test checks which thread it runs on.
  LosslessMediaTrimmer::loadDurationSeconds(source, [&](double seconds) {
    durationOnMain = MainQueue::isCurrentThreadMain();
    duration = seconds;
  });
  // Runs the event loop until the duration arrives, for at most 20 seconds.
  ASSERT_TRUE(spinUntil([&] { return duration.has_value(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(durationOnMain);
  EXPECT_NEAR(*duration, recordingSeconds, frameSeconds);

  std::optional<LosslessMediaTrimmer::Result> result;
  bool resultOnMain = false;
  // A one-second trim, from 1 to 2 seconds, reported through the callback.
  LosslessMediaTrimmer::exportTrimmedCopy(source, 1, 2, [&](LosslessMediaTrimmer::Result r) {
    resultOnMain = MainQueue::isCurrentThreadMain();
    result = std::move(r);
  });
  // Nothing is reported before the main loop runs again.
  EXPECT_FALSE(result);
  ASSERT_TRUE(spinUntil([&] { return result.has_value(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(resultOnMain);
  ASSERT_FALSE(errorOf(*result)) << describe(*result);
  EXPECT_TRUE(std::get<QString>(*result).contains(u"/recording_Trim_"_s));
  // The exported copy lasts one second, to within a picture.
  EXPECT_NEAR(probeMovie(std::get<QString>(*result))->duration, 1, frameSeconds);
}

}  // namespace
