/*
 * Reads a private sound server's state by running pactl through the daemon and parsing its text
 * output. streams() joins two listings: the short sink list maps each sink index to a name, and
 * the sink-input listing is walked line by line, where each "Sink Input #" header opens a new
 * Stream that later sink, volume and process-id lines fill in. streamOf and sinkOf build on
 * streams(), while ourModules, defaultSink and volumeOf each make their own queries. Nothing is
 * cached, so every call shows the server as it is at that moment.
 */
#include "ServerView.h"

#include <QRegularExpression>

#include <map>

namespace {

const QRegularExpression& percentPattern() {
  // Only the first match is used, so on "front-left: 32768 / 50% / ..., front-right: ... / 60%"
  // the result is 50, the first channel.
  static const QRegularExpression pattern(QStringLiteral("(\\d+)%"));
  return pattern;
}

}  // namespace

std::vector<ServerView::Stream> ServerView::streams() const {
  QString sinks, inputs;
  daemon_.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}, &sinks);
  daemon_.pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}, &inputs);
  std::map<QString, QString> sinkNames;
  for (const QString& line : sinks.split(u'\n', Qt::SkipEmptyParts))
    sinkNames[line.section(u'\t', 0, 0)] = line.section(u'\t', 1, 1);
  static const QRegularExpression inputLine(QStringLiteral("^Sink Input #(\\d+)"));
  static const QRegularExpression sinkLine(QStringLiteral("^\\s*Sink: (\\d+)"));
  static const QRegularExpression volumeLine(QStringLiteral("^\\s*Volume: "));
  static const QRegularExpression pidLine(QStringLiteral("^\\s*application\\.process\\.id = \"(\\d+)\""));
  std::vector<Stream> streams;
  for (const QString& line : inputs.split(u'\n')) {
    if (const auto match = inputLine.match(line); match.hasMatch()) {
      // Brace order follows Stream's fields: pid 0, empty sink and volume -1 stay as they are
      // unless later lines set them.
      streams.push_back({match.captured(1).toUInt(), 0, {}, -1});
    } else if (streams.empty()) {
      // Lines before the first header belong to no stream.
      continue;
    } else if (const auto sink = sinkLine.match(line); sink.hasMatch()) {
      // An index missing from the short list is inserted by operator[] and gives an empty name.
      streams.back().sink = sinkNames[sink.captured(1)];
    } else if (volumeLine.match(line).hasMatch()) {
      // A Volume line without a percent gives 0, because an empty capture converts to 0.
      streams.back().volumePercent = percentPattern().match(line).captured(1).toInt();
    } else if (const auto pid = pidLine.match(line); pid.hasMatch()) {
      streams.back().pid = pid.captured(1).toInt();
    }
  }
  return streams;
}

std::optional<ServerView::Stream> ServerView::streamOf(int32_t pid) const {
  std::optional<Stream> found;
  for (const Stream& stream : streams()) {
    if (stream.pid != pid) continue;
    // A second stream with the same pid means the pid does not pick out one stream.
    if (found) return std::nullopt;
    found = stream;
  }
  return found;
}

QString ServerView::sinkOf(int32_t pid) const {
  const std::optional<Stream> stream = streamOf(pid);
  // Empty when the process has no stream or has several.
  return stream ? stream->sink : QString();
}

QStringList ServerView::ourModules() const {
  QString modules;
  daemon_.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")}, &modules);
  return modules.split(u'\n', Qt::SkipEmptyParts).filter(QStringLiteral("brivora_"));
}

QString ServerView::defaultSink() const {
  QString sink;
  daemon_.pactl({QStringLiteral("get-default-sink")}, &sink);
  return sink;
}

ServerView::Volume ServerView::volumeOf(const QString& sink) const {
  QString volume, mute;
  daemon_.pactl({QStringLiteral("get-sink-volume"), sink}, &volume);
  daemon_.pactl({QStringLiteral("get-sink-mute"), sink}, &mute);
  const auto percent = percentPattern().match(volume);
  // -1 when no percent could be read. Muted whenever "yes" appears anywhere in the mute answer.
  return {percent.hasMatch() ? percent.captured(1).toInt() : -1, mute.contains(QStringLiteral("yes"))};
}
