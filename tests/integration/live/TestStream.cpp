/*
 * Builds synthetic FLV test streams by running the ffmpeg command-line tool. Each resulting path
 * is cached per format in a function-static map, with the files in a temporary folder that lives
 * until the process exits. testStreamTags then parses the file into tags.
 */
#include "TestStream.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

QString testStreamFile(const TestStreamFormat& format) {
  static QTemporaryDir folder;
  // Keyed on every field of the format, so formats that differ in any field get separate files. A
  // failed run is not stored, so the next call with that format runs ffmpeg again.
  static std::map<std::tuple<int, int, int, double, int, int>, QString> made;
  const auto key = std::make_tuple(format.width, format.height, format.fps, format.seconds, format.keyFrameInterval,
                                   format.videoKbps);
  if (const auto found = made.find(key); found != made.end()) return found->second;

  const QString path = folder.filePath(QStringLiteral("stream-%1x%2-%3-%4-%5-%6.flv")
                                           .arg(format.width)
                                           .arg(format.height)
                                           .arg(format.fps)
                                           .arg(format.seconds)
                                           .arg(format.keyFrameInterval)
                                           .arg(format.videoKbps));
  // The same interval goes to -g and -keyint_min, and -sc_threshold 0 turns off scene-cut key
  // frames. Key frames therefore fall exactly every keyFrameInterval frames: at 30 fps with an
  // interval of 60, one every two seconds.
  const QString gop = QString::number(format.keyFrameInterval);
  // Used for the bitrate, maxrate and bufsize alike, for example 800k.
  const QString rate = QString::number(format.videoKbps) + u'k';
  QProcess ffmpeg;
  ffmpeg.start(QStringLiteral("ffmpeg"),
               {u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                QStringLiteral("testsrc2=size=%1x%2:rate=%3").arg(format.width).arg(format.height).arg(format.fps),
                u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440:sample_rate=48000"_s, u"-t"_s,
                QString::number(format.seconds), u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"veryfast"_s,
                u"-pix_fmt"_s, u"yuv420p"_s, u"-b:v"_s, rate, u"-maxrate"_s, rate, u"-bufsize"_s, rate,
                u"-bf"_s, u"0"_s, u"-g"_s, gop, u"-keyint_min"_s, gop, u"-sc_threshold"_s, u"0"_s, u"-c:a"_s,
                u"aac"_s, u"-b:a"_s, u"128k"_s, u"-ac"_s, u"2"_s, u"-f"_s, u"flv"_s, path});
  // Waits up to five minutes. A timeout, a crash or a nonzero exit code each give an empty path.
  if (!ffmpeg.waitForFinished(300'000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
    return {};
  }
  made[key] = path;
  return path;
}

std::vector<FlvTag> testStreamTags(const TestStreamFormat& format) {
  const QString path = testStreamFile(format);
  // An empty path gives no tags rather than an attempt to read a file.
  return path.isEmpty() ? std::vector<FlvTag>{} : readFlvTags(path);
}
