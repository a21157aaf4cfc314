/*
 * Builds a parent-to-children map from the stat file of each numbered directory under a /proc
 * tree, then matches playback streams to an owner process through three tests tried in order. A
 * stream matches if its process descends from the owner, or if its executable lies inside the
 * owner's own install folder, or if its application id or binary name equals the key or starts
 * with the key and a dot. applicationFolder turns down folders that many programs share, so the
 * second test only applies to programs installed in a folder of their own. Streams marked own,
 * with no positive process id, or from ownPID are skipped before any test.
 */
#include "audio/AudioProcessMatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <deque>

namespace AudioProcessMatcher {
namespace {

// The parent of a process from its stat line, "pid (name) state ppid ...";
// the name may hold spaces and parentheses, so read after the last ')'.
std::optional<int32_t> parentFromStat(const QByteArray& stat) {
  // Searching from the end keeps a name such as "a) b" from cutting the line early; a line with no
  // ')' cannot be parsed.
  const qsizetype nameEnd = stat.lastIndexOf(')');
  if (nameEnd < 0) return std::nullopt;
  // After the name come the state and then the parent, so for " S 1234 ..." fields[1] is 1234;
  // simplified() collapses runs of spaces, so the split gives no empty fields.
  const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
  if (fields.size() < 2) return std::nullopt;
  bool ok = false;
  const int32_t parent = fields[1].toInt(&ok);
  return ok ? std::optional(parent) : std::nullopt;
}

// Folders whose programs belong to many packages.
bool isSharedFolder(const QString& folder) {
  // These folders are compared whole, so /usr/lib/firefox-esr is not caught by /usr/lib.
  static const QStringList libraries =
      QStringLiteral("/ /opt /lib /lib64 /usr/lib /usr/lib32 /usr/lib64 /usr/local/lib").split(u' ');
  static const QStringList programs = QStringLiteral("bin sbin libexec games").split(u' ');
  const QString last = folder.section(u'/', -1);
  // The last segment catches bin, sbin and similar folders wherever they sit, and a segment
  // holding "-linux-" catches architecture folders under a library directory.
  return libraries.contains(folder) || programs.contains(last) || last.contains(QStringLiteral("-linux-"));
}

bool namesApplication(const QString& name, const QString& key) {
  const QString lowered = name.toLower();
  // The caller lowers the key; a key "app" matches "App" and "app.helper" but not "application".
  return !lowered.isEmpty() && (lowered == key || lowered.startsWith(key + u'.'));
}

}  // namespace

ProcessTable ProcessTable::read(const QString& procRoot) {
  ProcessTable table;
  table.root_ = procRoot;
  const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    bool isProcess = false;
    const int32_t pid = entry.toInt(&isProcess);
    // Only entries that parse as positive integers are processes; names like self fail toInt and
    // are skipped.
    if (!isProcess || pid <= 0) continue;
    QFile stat(procRoot + u'/' + entry + QStringLiteral("/stat"));
    // A process that exits between the listing and the open is skipped and gets no parent link.
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const std::optional<int32_t> parent = parentFromStat(stat.readAll());
    if (parent && *parent > 0) table.children_[*parent].push_back(pid);
  }
  return table;
}

std::set<int32_t> ProcessTable::descendantPIDs(int32_t rootPID) const {
  // Breadth-first walk; the set both collects the result and keeps a repeated child from being
  // queued twice. The root is always in the result, even when the table does not hold it.
  std::set<int32_t> family{rootPID};
  std::deque<int32_t> toVisit{rootPID};
  while (!toVisit.empty()) {
    const int32_t pid = toVisit.front();
    toVisit.pop_front();
    const auto children = children_.find(pid);
    if (children == children_.end()) continue;
    for (int32_t child : children->second)
      if (family.insert(child).second) toVisit.push_back(child);
  }
  return family;
}

std::optional<QString> ProcessTable::executablePath(int32_t pid) const {
  // symLinkTarget is empty when the link cannot be read, so that case gives none.
  QString target = QFileInfo(root_ + u'/' + QString::number(pid) + QStringLiteral("/exe")).symLinkTarget();
  if (target.isEmpty()) return std::nullopt;
  // A program replaced by an update while it runs still counts as itself.
  const QString deleted = QStringLiteral(" (deleted)");
  if (target.endsWith(deleted)) target.chop(deleted.size());
  return target;
}

std::optional<QString> applicationFolder(const QString& executablePath) {
  const qsizetype slash = executablePath.lastIndexOf(u'/');
  if (slash < 0) return std::nullopt;
  // A program sitting directly in / gives the folder "/", which isSharedFolder then turns down.
  const QString folder = slash == 0 ? QStringLiteral("/") : executablePath.left(slash);
  if (isSharedFolder(folder)) return std::nullopt;
  return folder;
}

std::set<uint32_t> matchingStreams(int32_t ownerPID, const std::optional<QString>& applicationID,
                                   const std::vector<PlaybackStreamInfo>& streams, const ProcessTable& processes,
                                   int32_t ownPID) {
  const std::set<int32_t> family = processes.descendantPIDs(ownerPID);
  const std::optional<QString> ownerExecutable = processes.executablePath(ownerPID);
  const std::optional<QString> ownerFolder = ownerExecutable ? applicationFolder(*ownerExecutable) : std::nullopt;
  // With no identifier the key is empty, which turns off the name test below.
  const QString key = applicationID.value_or(QString()).toLower();

  std::set<uint32_t> matches;
  for (const PlaybackStreamInfo& stream : streams) {
    const int32_t pid = stream.processID;
    if (stream.isOwn || pid <= 0 || pid == ownPID) continue;
    if (family.contains(pid)) {
      matches.insert(stream.index);
      continue;
    }
    if (ownerFolder) {
      const std::optional<QString> executable = processes.executablePath(pid);
      // The added slash keeps /opt/app from matching a program in /opt/app2.
      if (executable && executable->startsWith(*ownerFolder + u'/')) {
        matches.insert(stream.index);
        continue;
      }
    }
    if (!key.isEmpty() && (namesApplication(stream.applicationID, key) || namesApplication(stream.processBinary, key)))
      matches.insert(stream.index);
  }
  return matches;
}

}  // namespace AudioProcessMatcher
