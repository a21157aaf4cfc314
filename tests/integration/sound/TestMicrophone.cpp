/*
 * Builds and removes a test microphone with the pactl tool. The constructor loads a null sink,
 * then a source remapped from that sink's monitor, then starts a parec process that reads the
 * monitor. The destructor stops parec and unloads the source, then the sink. The module indexes
 * that pactl prints are kept, so only modules that were really loaded get unloaded. recorderCount
 * joins the short source and source-output listings.
 */
#include "TestMicrophone.h"

#include <QProcess>

TestMicrophone::TestMicrophone(const QString& name) : name_(name) {
  const auto sinkModule =
      pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=") + sink()});
  // If the sink cannot be loaded, nothing else is set up and isPlugged stays false.
  if (!sinkModule) return;
  // load-module prints the new module's index, which unload-module later needs.
  sinkModule_ = *sinkModule;
  const auto sourceModule =
      pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
             QStringLiteral("master=%1.monitor").arg(sink()), QStringLiteral("source_name=") + name_,
             QStringLiteral("source_properties=device.description=") + description()});
  if (sourceModule) sourceModule_ = *sourceModule;
  // What parec reads is thrown away. Only the reading itself matters.
  warmReader_.setStandardOutputFile(QProcess::nullDevice());
  warmReader_.start(QStringLiteral("parec"),
                    {QStringLiteral("--latency-msec=10"), QStringLiteral("--device=%1.monitor").arg(sink())});
  warmReader_.waitForStarted();
}

TestMicrophone::~TestMicrophone() {
  warmReader_.kill();
  warmReader_.waitForFinished();
  // The source goes before the sink, because it is remapped from the sink's monitor. An empty
  // index means that module was never loaded.
  for (const QString& module : {sourceModule_, sinkModule_})
    if (!module.isEmpty()) pactl({QStringLiteral("unload-module"), module});
}

int TestMicrophone::recorderCount() const {
  const auto sources = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")});
  const auto recorders = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")});
  // -1 tells a failed query apart from zero recorders.
  if (!sources || !recorders) return -1;
  // Lines are "index<TAB>name<TAB>..." and "index<TAB>source index<TAB>...".
  QString index;
  for (const QString& line : sources->split(u'\n')) {
    const QStringList fields = line.split(u'\t');
    // If no source has this name, index stays empty.
    if (fields.size() > 1 && fields[1] == name_) index = fields[0];
  }
  int count = 0;
  for (const QString& line : recorders->split(u'\n')) {
    const QStringList fields = line.split(u'\t');
    if (fields.size() > 1 && fields[1] == index) ++count;
  }
  return count;
}

std::optional<QString> TestMicrophone::pactl(const QStringList& arguments) {
  QProcess process;
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(QStringLiteral("pactl"), arguments);
  // A run that takes over 5 s, crashes or exits nonzero gives no output. Its error output is
  // discarded.
  const bool succeeded =
      process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  if (!succeeded) return std::nullopt;
  // Trimmed, so load-module's trailing newline does not end up in the stored index.
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
