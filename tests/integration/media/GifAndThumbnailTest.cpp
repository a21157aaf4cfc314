#include "IsolatedEnvironment.h"

#include "capture/export/GifConverter.h"
#include "core/Localization.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>

// Videos made by the ffmpeg tool, GIFs read back by ffprobe and ffmpeg: the
// checks do not go through the code under test.
namespace {

using namespace Qt::StringLiterals;

QByteArray runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  const bool finished = process.waitForFinished(60'000);
  EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
      << program.toStdString() << " " << arguments.join(u' ').toStdString() << "\n"
      << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput();
}

struct GifInfo {
  QString format;
  int width = 0;
  int height = 0;
  QList<int> frameDelays;  // hundredths of a second
  double seconds = 0;
};

GifInfo probeGif(const QString& path) {
  const QString entries = u"packet=duration:stream=width,height:format=format_name,duration"_s;
  const QByteArray json =
      runTool(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-show_entries"_s, entries, u"-of"_s, u"json"_s, path});
  const QJsonObject probe = QJsonDocument::fromJson(json).object();
  GifInfo info;
  info.format = probe["format"]["format_name"].toString();
  info.seconds = probe["format"]["duration"].toString().toDouble();
  const QJsonObject stream = probe["streams"][0].toObject();
  info.width = stream["width"].toInt();
  info.height = stream["height"].toInt();
  for (const QJsonValue packet : probe["packets"].toArray()) info.frameDelays.append(packet["duration"].toInt());
  return info;
}

// The loop count of the NETSCAPE2.0 application extension; -1 without one.
int loopCount(const QString& gifPath) {
  QFile file(gifPath);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  const qsizetype at = bytes.indexOf("NETSCAPE2.0");
  if (at < 0 || bytes.size() < at + 16 || bytes[at + 11] != 3 || bytes[at + 12] != 1) return -1;
  return static_cast<uint8_t>(bytes[at + 13]) | static_cast<uint8_t>(bytes[at + 14]) << 8;
}

// The frames of a picture file as packed RGB, chosen by a select expression
// and scaled to `size`.
QList<QByteArray> decodedFrames(const QString& path, const QString& selection, QSize size) {
  const QString filters = u"select='%1',scale=%2:%3"_s.arg(selection).arg(size.width()).arg(size.height());
  const QByteArray raw =
      runTool(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-i"_s, path, u"-vf"_s, filters, u"-fps_mode"_s, u"passthrough"_s,
                            u"-f"_s, u"rawvideo"_s, u"-pix_fmt"_s, u"rgb24"_s, u"-"_s});
  const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 3;
  QList<QByteArray> frames;
  for (qsizetype at = 0; at + frameBytes <= raw.size(); at += frameBytes) frames.append(raw.mid(at, frameBytes));
  return frames;
}

double meanAbsoluteError(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size() || a.isEmpty()) return 255;
  double sum = 0;
  for (qsizetype i = 0; i < a.size(); ++i) sum += std::abs(uint8_t(a[i]) - uint8_t(b[i]));
  return sum / double(a.size());
}

// What an operation handed to its completion, and on which thread.
template <typename R>
struct Outcome {
  std::optional<R> value;
  bool onMainThread = false;
};

// Starts an operation and runs the main loop until its completion comes.
template <typename R, typename Start>
Outcome<R> await(Start start) {
  auto outcome = std::make_shared<Outcome<R>>();
  QEventLoop loop;
  start([outcome, &loop](R value) {
    outcome->onMainThread = MainQueue::isCurrentThreadMain();
    outcome->value = std::move(value);
    loop.quit();
  });
  QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_TRUE(outcome->value) << "no completion within 30 s";
  return *outcome;
}

class GifAndThumbnail : public IsolatedEnvironment {
 protected:
  // The source videos, made once for all tests in parallel.
  static void SetUpTestSuite() {
    sources_ = new QTemporaryDir;
    const auto lavfi = [](const QString& input, const QString& seconds, const QStringList& output) {
      return QStringList{u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s, input, u"-t"_s, seconds} + output;
    };
    const QStringList h264 = {u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-pix_fmt"_s, u"yuv420p"_s};
    const QList<QStringList> jobs = {
        lavfi(u"testsrc2=size=960x540:rate=30"_s, u"3"_s, h264 + QStringList{source(u"three.mp4"_s)}),
        lavfi(u"testsrc2=size=160x90:rate=10"_s, u"60"_s, h264 + QStringList{source(u"sixty.mp4"_s)}),
        lavfi(u"testsrc2=size=160x90:rate=30"_s, u"0.2"_s, h264 + QStringList{source(u"short.mp4"_s)}),
        lavfi(u"testsrc2=size=160x90:rate=30"_s, u"1"_s, h264 + QStringList{source(u"one.mp4"_s)}),
        // Blue with a red top-left corner, stored lying on its side.
        lavfi(u"color=blue:size=320x180:rate=30"_s, u"1"_s,
              QStringList{u"-vf"_s, u"drawbox=x=0:y=0:w=80:h=45:color=red:t=fill"_s} + h264 +
                  QStringList{source(u"lying.mp4"_s)}),
        // Blue for its first frames, green from 0.08 s on.
        lavfi(u"color=blue:size=160x90:rate=30"_s, u"0.5"_s,
              QStringList{u"-vf"_s, u"drawbox=x=0:y=0:w=iw:h=ih:color=green:t=fill:enable='gte(t,0.08)'"_s} + h264 +
                  QStringList{source(u"turns-green.mp4"_s)}),
        lavfi(u"sine=frequency=440"_s, u"1"_s, {u"-c:a"_s, u"aac"_s, source(u"sound.m4a"_s)}),
    };
    std::vector<std::unique_ptr<QProcess>> running;
    for (const QStringList& job : jobs) {
      running.push_back(std::make_unique<QProcess>());
      running.back()->start(u"ffmpeg"_s, job);
    }
    for (auto& process : running) {
      ASSERT_TRUE(process->waitForFinished(60'000) && process->exitCode() == 0)
          << process->readAllStandardError().toStdString();
    }
    // The display matrix survives only a stream copy.
    runTool(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-y"_s, u"-i"_s, source(u"lying.mp4"_s), u"-c"_s, u"copy"_s,
                          u"-metadata:s:v:0"_s, u"rotate=90"_s, source(u"rotated.mp4"_s)});
    QFile broken(source(u"broken.mp4"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is no video at all\n");
  }

  static void TearDownTestSuite() {
    delete sources_;
    sources_ = nullptr;
  }

  static QString source(const QString& name) { return sources_->filePath(name); }

  // Everything in the test's folder, hidden entries and broken links too.
  QStringList entriesOfFolder() const {
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    return QDir(folder()).entryList(everything, QDir::Name);
  }

  // This test's own folder, where the copies of the videos and their GIFs go.
  QString folder() const {
    QDir(root()).mkpath(u"videos"_s);
    return root() + u"/videos"_s;
  }

  QString copyOf(const QString& sourceName, const QString& name) {
    const QString path = folder() + u'/' + name;
    EXPECT_TRUE(QFile::copy(source(sourceName), path));
    return path;
  }

  static Outcome<GifConverter::Result> convert(const QString& videoPath, const GifConverter::Limits& limits = {}) {
    return await<GifConverter::Result>(
        [&](auto completion) { GifConverter::convertVideoToGIF(videoPath, limits, completion); });
  }

  // A failed conversion's error, told in `language`.
  static AppError errorIn(AppLanguage language, const QString& videoPath) {
    const AppLanguage before = L10n::current();
    L10n::setCurrent(language);
    const AppError error = errorOf(convert(videoPath));
    L10n::setCurrent(before);
    return error;
  }

  static QString gifOf(const Outcome<GifConverter::Result>& outcome) {
    if (!outcome.value) return {};
    if (const auto* error = std::get_if<AppError>(&*outcome.value)) {
      ADD_FAILURE() << error->domain.toStdString() << " " << error->code << " " << error->message.toStdString();
      return {};
    }
    return std::get<QString>(*outcome.value);
  }

  static AppError errorOf(const Outcome<GifConverter::Result>& outcome) {
    const AppError* error = outcome.value ? std::get_if<AppError>(&*outcome.value) : nullptr;
    EXPECT_TRUE(error) << "the conversion did not fail";
    return error ? *error : AppError{};
  }

  static Outcome<std::optional<QImage>> thumbnail(const QString& videoPath) {
    return await<std::optional<QImage>>(
        [&](auto completion) { GifConverter::generateVideoThumbnail(videoPath, completion); });
  }

  static QTemporaryDir* sources_;
};

QTemporaryDir* GifAndThumbnail::sources_ = nullptr;

TEST_F(GifAndThumbnail, threeSecondVideoGivesThirtyFramesATenthOfASecondEachLoopingForEver) {
  const QString video = copyOf(u"three.mp4"_s, u"lecture.final.mp4"_s);
  const auto outcome = convert(video);
  EXPECT_TRUE(outcome.onMainThread);
  const QString gif = gifOf(outcome);
  EXPECT_EQ(gif, folder() + u"/lecture.final.gif"_s);

  const GifInfo info = probeGif(gif);
  EXPECT_EQ(info.format, u"gif"_s);
  EXPECT_EQ(QSize(info.width, info.height), QSize(720, 405));
  EXPECT_EQ(info.frameDelays, QList<int>(30, 10));
  EXPECT_DOUBLE_EQ(info.seconds, 3.0);
  EXPECT_EQ(loopCount(gif), 0);
}

// What another program or an earlier export left there stays as it was, a
// broken link included (writing through it would create its target).
TEST_F(GifAndThumbnail, takenNamesAreKeptAndTheGifGetsTheFirstFreeOne) {
  const QString video = copyOf(u"one.mp4"_s, u"clip.mp4"_s);
  QFile older(folder() + u"/clip.gif"_s);
  ASSERT_TRUE(older.open(QIODevice::WriteOnly));
  older.write("an older file of that name");
  older.close();
  ASSERT_TRUE(QDir(folder()).mkdir(u"clip_(2).gif"_s));
  ASSERT_TRUE(QFile::link(folder() + u"/nowhere.gif"_s, folder() + u"/clip_(3).gif"_s));

  const QString gif = gifOf(convert(video));

  EXPECT_EQ(gif, folder() + u"/clip_(4).gif"_s);
  EXPECT_EQ(probeGif(gif).frameDelays.size(), 10);
  ASSERT_TRUE(older.open(QIODevice::ReadOnly));
  EXPECT_EQ(older.readAll(), "an older file of that name");
  EXPECT_FALSE(QFile::exists(folder() + u"/nowhere.gif"_s));
  EXPECT_EQ(entriesOfFolder(), (QStringList{u"clip.gif"_s, u"clip.mp4"_s, u"clip_(2).gif"_s, u"clip_(3).gif"_s,
                                          u"clip_(4).gif"_s}));
}

// The pictures are taken at 0.0, 0.1, … s and drawn with a palette made for
// the clip: each GIF frame is close to the video's frame at its time.
TEST_F(GifAndThumbnail, framesMatchTheVideoAtTheirTimesInColour) {
  GifConverter::Limits limits;
  limits.maxWidth = 360;  // smaller frames: a palette for many colours takes time
  const QString gif = gifOf(convert(copyOf(u"three.mp4"_s, u"colours.mp4"_s), limits));
  const QSize size(360, 203);
  // 30 fps source: 1.0 s is frame 30, 2.9 s frame 87.
  const QList<QByteArray> expected = decodedFrames(source(u"three.mp4"_s), u"eq(n,0)+eq(n,30)+eq(n,87)"_s, size);
  const QList<QByteArray> actual = decodedFrames(gif, u"eq(n,0)+eq(n,10)+eq(n,29)"_s, size);
  ASSERT_EQ(expected.size(), 3);
  ASSERT_EQ(actual.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_LT(meanAbsoluteError(actual[i], expected[i]), 2.5) << "frame " << i;
  // A frame of another time differs clearly: the comparison can tell them apart.
  EXPECT_GT(meanAbsoluteError(actual[1], expected[2]), 5.0);
}

TEST_F(GifAndThumbnail, sixtySecondVideoGivesTwoHundredFiftyFramesOfItsFirstTwentyFiveSeconds) {
  const QString gif = gifOf(convert(copyOf(u"sixty.mp4"_s, u"sixty.mp4"_s)));
  const GifInfo info = probeGif(gif);
  EXPECT_EQ(QSize(info.width, info.height), QSize(160, 90));
  EXPECT_EQ(info.frameDelays, QList<int>(250, 10));
  EXPECT_DOUBLE_EQ(info.seconds, 25.0);
  // The last frame is the video at 24.9 s (frame 249 at 10 fps).
  const QList<QByteArray> last = decodedFrames(gif, u"eq(n,249)"_s, QSize(160, 90));
  const QList<QByteArray> expected = decodedFrames(source(u"sixty.mp4"_s), u"eq(n,249)"_s, QSize(160, 90));
  ASSERT_EQ(last.size(), 1);
  ASSERT_EQ(expected.size(), 1);
  EXPECT_LT(meanAbsoluteError(last[0], expected[0]), 2.5);
}

// Counted as half a second: five pictures asked for, the two past the end
// (0.3 and 0.4 s) cannot be taken and are left out.
TEST_F(GifAndThumbnail, veryShortVideoCountsAsHalfASecondAndSkipsPicturesPastItsEnd) {
  const GifInfo info = probeGif(gifOf(convert(copyOf(u"short.mp4"_s, u"short.mp4"_s))));
  EXPECT_EQ(QSize(info.width, info.height), QSize(160, 90));
  EXPECT_EQ(info.frameDelays, QList<int>(3, 10));
}

TEST_F(GifAndThumbnail, oneFramePerSecondOfAOneSecondVideoStillGivesTwoFrames) {
  GifConverter::Limits limits;
  limits.fps = 1;
  const GifInfo info = probeGif(gifOf(convert(copyOf(u"one.mp4"_s, u"one.mp4"_s), limits)));
  EXPECT_EQ(info.frameDelays, QList<int>(2, 100));
}

TEST_F(GifAndThumbnail, limitsChooseLengthRateAndSize) {
  GifConverter::Limits limits;
  limits.maxDurationSeconds = 2;
  limits.fps = 5;
  limits.maxWidth = 240;
  const GifInfo info = probeGif(gifOf(convert(copyOf(u"three.mp4"_s, u"limited.mp4"_s), limits)));
  EXPECT_EQ(QSize(info.width, info.height), QSize(240, 135));
  EXPECT_EQ(info.frameDelays, QList<int>(10, 20));
}

// Stored lying on its side with a red top-left corner; shown turned a
// quarter counter-clockwise, as the display matrix says, the red corner is
// at the bottom left.
TEST_F(GifAndThumbnail, rotatedVideoGivesAnUprightGif) {
  const QString gif = gifOf(convert(copyOf(u"rotated.mp4"_s, u"rotated.mp4"_s)));
  const GifInfo info = probeGif(gif);
  ASSERT_EQ(QSize(info.width, info.height), QSize(180, 320));
  const QList<QByteArray> first = decodedFrames(gif, u"eq(n,0)"_s, QSize(180, 320));
  ASSERT_EQ(first.size(), 1);
  const auto red = [&](int x, int y) {
    const qsizetype at = (qsizetype(y) * 180 + x) * 3;
    return uint8_t(first[0][at]) > 200 && uint8_t(first[0][at + 2]) < 60;
  };
  EXPECT_TRUE(red(10, 310));
  EXPECT_FALSE(red(10, 10));
  EXPECT_FALSE(red(170, 10));
  EXPECT_FALSE(red(170, 310));
}

// A name of 255 bytes is taken, and every further name of the series would
// be longer than a file name may be: the finished GIF has nowhere to go.
TEST_F(GifAndThumbnail, gifWithoutAFreeNameFailsWithMinusOneAndLeavesNothing) {
  const QString base(251, u'v');
  const QString video = copyOf(u"one.mp4"_s, base + u".mp4"_s);
  QFile taken(folder() + u'/' + base + u".gif"_s);
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.write("kept");
  taken.close();

  EXPECT_EQ(errorIn(AppLanguage::en, video),
            (AppError{u"Brivora.GifConverter"_s, -1, u"The GIF file could not be created."_s}));
  ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
  EXPECT_EQ(taken.readAll(), "kept");
  EXPECT_EQ(entriesOfFolder(), (QStringList{base + u".gif"_s, base + u".mp4"_s}));
}

TEST_F(GifAndThumbnail, fileWithoutPicturesFailsWithMinusTwoAndLeavesNothing) {
  const QString audio = copyOf(u"sound.m4a"_s, u"sound.m4a"_s);
  EXPECT_EQ(errorIn(AppLanguage::ko, audio),
            (AppError{u"Brivora.GifConverter"_s, -2, u"GIF 저장 마무리에 실패했습니다."_s}));
  EXPECT_EQ(entriesOfFolder(), QStringList{u"sound.m4a"_s});
}

TEST_F(GifAndThumbnail, missingVideoFailsWithTheReadingError) {
  const auto outcome = convert(folder() + u"/missing.mp4"_s);
  EXPECT_TRUE(outcome.onMainThread);
  EXPECT_EQ(errorOf(outcome).code, -ENOENT);
  EXPECT_EQ(errorIn(AppLanguage::ko, folder() + u"/missing.mp4"_s),
            (AppError{u"FFmpeg"_s, -ENOENT, u"동영상을 읽을 수 없습니다 (파일이나 폴더가 없음)."_s}));
  EXPECT_FALSE(QFile::exists(folder() + u"/missing.gif"_s));
}

TEST_F(GifAndThumbnail, unreadableVideoFailsWithTheReadingError) {
  const AppError error = errorIn(AppLanguage::en, copyOf(u"broken.mp4"_s, u"broken.mp4"_s));
  EXPECT_EQ(error.domain, u"FFmpeg"_s);
  EXPECT_LT(error.code, 0);
  EXPECT_EQ(error.message, u"The video cannot be read (the file is damaged or in a format that cannot be read)."_s);
  EXPECT_FALSE(QFile::exists(folder() + u"/broken.gif"_s));
}

TEST_F(GifAndThumbnail, thumbnailFitsInto480By320KeepingTheShape) {
  const auto outcome = thumbnail(source(u"three.mp4"_s));
  EXPECT_TRUE(outcome.onMainThread);
  ASSERT_TRUE(outcome.value && *outcome.value);
  const QImage& image = **outcome.value;
  EXPECT_EQ(image.size(), QSize(480, 270));
  EXPECT_EQ(image.devicePixelRatio(), 1.0);
  EXPECT_EQ(image.pixelColor(240, 135).alpha(), 255);
}

TEST_F(GifAndThumbnail, thumbnailIsTheFrameAtATenthOfASecond) {
  const auto outcome = thumbnail(source(u"turns-green.mp4"_s));
  ASSERT_TRUE(outcome.value && *outcome.value);
  const QColor centre = (*outcome.value)->pixelColor(80, 45);
  EXPECT_GT(centre.green(), 100);
  EXPECT_LT(centre.blue(), 60);
}

TEST_F(GifAndThumbnail, thumbnailOfARotatedVideoIsUpright) {
  const auto outcome = thumbnail(source(u"rotated.mp4"_s));
  ASSERT_TRUE(outcome.value && *outcome.value);
  const QImage& image = **outcome.value;
  ASSERT_EQ(image.size(), QSize(180, 320));
  const auto red = [&](int x, int y) {
    return image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).blue() < 60;
  };
  EXPECT_TRUE(red(10, 310));
  EXPECT_FALSE(red(10, 10));
  EXPECT_FALSE(red(170, 10));
  EXPECT_FALSE(red(170, 310));
}

TEST_F(GifAndThumbnail, noThumbnailWithoutAPicture) {
  for (const QString& name : {u"sound.m4a"_s, u"broken.mp4"_s, u"missing.mp4"_s}) {
    const auto outcome = thumbnail(source(name));
    ASSERT_TRUE(outcome.value) << name.toStdString();
    EXPECT_FALSE(*outcome.value) << name.toStdString();
  }
}

}  // namespace
