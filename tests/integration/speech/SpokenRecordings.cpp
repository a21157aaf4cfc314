/*
 * Builds test recordings by running flite and the ffmpeg tools as child processes. makeSpoken
 * writes sentences to a script, has flite speak them into a WAV, and then passes that WAV to
 * encode. The other makers feed encode, or ffmpeg directly, a generated lavfi source. encode picks
 * codecs from the path's extension and adds a picture track for .mp4. Each step reports failure as
 * text through run.
 */
#include "SpokenRecordings.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <limits>

using namespace Qt::StringLiterals;

namespace SpokenRecordings {

namespace {

// Seeded, so that every run hears the same recording.
const QString noiseFloor = u"anoisesrc=color=pink:amplitude=0.01:sample_rate=48000:seed=7"_s;

// Gives an empty string on success. It gives an error text if the program does not start within 10
// s, does not finish within 600 s, crashes or exits nonzero; that text includes the command line
// and stderr.
QString run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(10'000)) return program + u" could not be started"_s;
  if (!process.waitForFinished(600'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    return program + u' ' + arguments.join(u' ') + u": "_s + QString::fromLocal8Bit(process.readAllStandardError());
  }
  // Standard output is copied only after a clean exit.
  if (output) *output = process.readAllStandardOutput();
  return {};
}

// Encodes the filter graph's "[a]" into `path` in the container its
// extension names.
QString encode(const QString& path, const QStringList& inputs, const QString& graph) {
  // -y overwrites an existing file, and "-v error" keeps stderr to errors, which run passes back.
  QStringList arguments{u"-y"_s, u"-v"_s, u"error"_s};
  arguments << inputs;
  const QString extension = QFileInfo(path).suffix();
  // The gray picture source goes after the caller's inputs, so its index equals the caller's count
  // of "-i".
  if (extension == u"mp4") arguments << u"-f"_s << u"lavfi"_s << u"-i"_s << u"color=c=gray:s=160x90:r=10"_s;
  arguments << u"-filter_complex"_s << graph << u"-map"_s << u"[a]"_s;
  if (extension == u"wav") {
    arguments << u"-c:a"_s << u"pcm_s16le"_s << u"-ar"_s << u"16000"_s << u"-ac"_s << u"1"_s;
  } else {
    arguments << u"-c:a"_s << u"aac"_s << u"-b:a"_s << u"96k"_s << u"-ar"_s << u"48000"_s;
  }
  if (extension == u"mp4") {
    // makeSpoken passes two "-i" inputs, so the picture is input 2 and is mapped as "2:v".
    const int picture = static_cast<int>(inputs.count(u"-i"_s));
    // The color source never ends; -shortest stops the file with the sound.
    arguments << u"-map"_s << QString::number(picture) + u":v"_s << u"-c:v"_s << u"libx264"_s << u"-preset"_s
              << u"ultrafast"_s << u"-pix_fmt"_s << u"yuv420p"_s << u"-shortest"_s;
  }
  arguments << path;
  return run(u"ffmpeg"_s, arguments);
}

}  // namespace

const QStringList& sentences() {
  static const QStringList all{
      u"The weather today is sunny and warm."_s,          u"We will meet at the library after lunch."_s,
      u"Please bring your notes and a pencil."_s,         u"The next train leaves the station at noon."_s,
      u"My brother works at a small bank in the city."_s, u"She bought fresh bread and milk at the market."_s,
  };
  return all;
}

QString makeSpoken(const QString& path, int sentenceCount, int repeats) {
  QTemporaryDir work;
  const QString script = work.filePath(u"script.txt"_s);
  const QString speech = work.filePath(u"speech.wav"_s);
  QFile text(script);
  if (!text.open(QIODevice::WriteOnly)) return u"cannot write "_s + script;
  // A negative count takes every sentence, and 2 takes the first two.
  text.write((sentenceCount < 0 ? sentences() : sentences().mid(0, sentenceCount)).join(u' ').toUtf8());
  text.close();
  if (QString error = run(u"flite"_s, {u"-voice"_s, u"rms"_s, u"-f"_s, script, u"-o"_s, speech}); !error.isEmpty()) {
    return error;
  }
  return encode(
      path,
      {u"-stream_loop"_s, QString::number(repeats - 1), u"-i"_s, speech, u"-f"_s, u"lavfi"_s, u"-i"_s, noiseFloor},
      u"[0]aresample=48000,adelay=1000:all=1,apad=pad_dur=1[s];"
      u"[s][1]amix=inputs=2:duration=first:normalize=0[a]"_s);
}

QString makeSilent(const QString& path, double seconds) {
  // The silent source never ends; atrim cuts it to the requested seconds.
  return encode(path, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"anullsrc=r=48000:cl=stereo"_s},
                u"[0]atrim=duration=%1[a]"_s.arg(seconds));
}

QString makeNoise(const QString& path, double seconds) {
  return encode(path, {u"-f"_s, u"lavfi"_s, u"-i"_s, noiseFloor}, u"[0]atrim=duration=%1[a]"_s.arg(seconds));
}

QString makePictureOnly(const QString& path, double seconds) {
  // No sound input, so encode's "[a]" mapping would not apply; the picture's own d= sets the
  // length.
  return run(u"ffmpeg"_s, {u"-y"_s, u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                           u"color=c=gray:s=160x90:r=10:d=%1"_s.arg(seconds), u"-c:v"_s, u"libx264"_s, u"-preset"_s,
                           u"ultrafast"_s, u"-pix_fmt"_s, u"yuv420p"_s, path});
}

double probedDuration(const QString& path) {
  QByteArray output;
  const QString error = run(u"ffprobe"_s,
                            {u"-v"_s, u"error"_s, u"-show_entries"_s, u"format=duration"_s, u"-of"_s,
                             u"default=noprint_wrappers=1:nokey=1"_s, path},
                            &output);
  bool ok = false;
  const double seconds = output.trimmed().toDouble(&ok);
  // NaN when ffprobe fails or prints something that is not a number.
  return error.isEmpty() && ok ? seconds : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace SpokenRecordings
