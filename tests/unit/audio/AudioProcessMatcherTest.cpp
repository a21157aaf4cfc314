/*
 * Checks how AudioProcessMatcher picks the playback streams that belong to an application, by
 * process family, application folder and application identifier. The FakeProc fixture writes a
 * stat file and an exe link for each process into a temporary directory, and ProcessTable::read
 * parses that tree. matchingStreams then combines the table with the streams, the owner PID, an
 * optional identifier and the PID to exclude. Tests that add processes do so before they call
 * ProcessTable::read.
 */
#include "audio/AudioProcessMatcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using AudioProcessMatcher::ProcessTable;

namespace {

// The PID passed as the program's own; its process is a child of the owner, so its stream checks
// that self is excluded even inside the family.
constexpr int32_t ownPID = 400;
constexpr int32_t ownerPID = 100;

// A /proc tree with a stat file and an exe link per process.
class FakeProc {
 public:
  // Creates <root>/<pid>/stat with the parent PID in the fourth field. It adds an exe symlink only
  // when an executable is given; the target need not exist, and executablePath still reports it.
  void add(int32_t pid, int32_t parent, const QString& executable = {}) {
    const QString folder = dir_.path() + u'/' + QString::number(pid);
    QDir().mkpath(folder);
    QFile stat(folder + QStringLiteral("/stat"));
    // If the stat file cannot be opened, the process is left without one and nothing reports it.
    if (!stat.open(QIODevice::WriteOnly)) return;
    // A name with spaces and parentheses, as real ones may have.
    stat.write(QStringLiteral("%1 (a (b) c) S %2 %1 %1 0 -1 4194560\n").arg(pid).arg(parent).toUtf8());
    // A process without a link stands for one whose executable cannot be read, like 500 below.
    if (!executable.isEmpty()) QFile::link(executable, folder + QStringLiteral("/exe"));
  }
  QString root() const { return dir_.path(); }

 private:
  // Removed with the fixture, so every test starts from a fresh tree.
  QTemporaryDir dir_;
};

// Builds a stream on the sink "speakers"; empty binary and applicationID mean unknown, and isOwn
// marks a stream of the program's own routing.
PlaybackStreamInfo stream(uint32_t index, int32_t pid, const QString& binary = {}, const QString& applicationID = {},
                          bool isOwn = false) {
  PlaybackStreamInfo info;
  info.index = index;
  info.sinkName = QStringLiteral("speakers");
  info.processID = pid;
  info.processBinary = binary;
  info.applicationID = applicationID;
  info.isOwn = isOwn;
  return info;
}

class AudioProcessMatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The family is 1 → 100 → 101 → 102, plus 100 → 400. 200, 201, 300 and 500 are children of
    // init. 200 lives inside the owner's folder /opt/lecture, and 201 in a sibling folder whose
    // name only starts the same way.
    proc.add(1, 0, "/sbin/init");
    proc.add(ownerPID, 1, "/opt/lecture/lecture");
    proc.add(101, ownerPID, "/usr/bin/helper");
    proc.add(102, 101, "/usr/bin/python3");
    proc.add(200, 1, "/opt/lecture/plugins/audio-helper");
    proc.add(201, 1, "/opt/lecture-other/player");
    proc.add(300, 1, "/usr/bin/player");
    proc.add(ownPID, ownerPID, "/usr/bin/solvane");
    proc.add(500, 1);  // its executable cannot be read
  }

  FakeProc proc;
};

TEST_F(AudioProcessMatcherTest, findsTheApplicationsStreams) {
  struct Row {
    const char* what;
    PlaybackStreamInfo stream;
    bool matches;
  };
  // The identifier given below is "org.example.Lecture". Matches are by case-insensitive equality,
  // a dotted child id, or a binary with the same name; "LectureTools" only shares a prefix and
  // does not match.
  const Row rows[] = {
      {"the owner itself", stream(1, ownerPID), true},
      {"a child with an unrelated binary", stream(2, 101, "helper"), true},
      {"a grandchild", stream(3, 102, "python3"), true},
      {"a helper inside the owner's folder", stream(4, 200), true},
      {"a folder whose name merely continues the owner's", stream(5, 201), false},
      {"an unrelated program", stream(6, 300, "player"), false},
      {"the application id in other letter case", stream(7, 300, {}, "Org.Example.Lecture"), true},
      {"an application id nested under it", stream(8, 300, {}, "org.example.lecture.Renderer"), true},
      {"an id that merely continues it", stream(9, 300, {}, "org.example.LectureTools"), false},
      {"the binary named like the application", stream(10, 300, "org.example.lecture"), true},
      {"this program, even as the owner's child", stream(11, ownPID, "org.example.lecture"), false},
      {"a stream of our own routing", stream(12, ownerPID, {}, {}, true), false},
      {"a stream without a process", stream(13, 0, "org.example.lecture"), false},
      {"a process whose executable is unreadable", stream(14, 500), false},
      {"a process that is gone", stream(15, 999), false},
  };
  std::vector<PlaybackStreamInfo> streams;
  for (const Row& row : rows) streams.push_back(row.stream);

  // The result is a set of stream indices, so each row's index must be unique for its expectation
  // to be checked.
  const std::set<uint32_t> matched = AudioProcessMatcher::matchingStreams(
      ownerPID, QStringLiteral("org.example.Lecture"), streams, ProcessTable::read(proc.root()), ownPID);

  // The row's description goes into the failure message to show which case broke.
  for (const Row& row : rows) EXPECT_EQ(matched.contains(row.stream.index), row.matches) << row.what;
}

// A missing optional and an empty string both count as no identifier. Stream 3 has "lecture" as
// both binary and id, yet only family member 101 and folder helper 200 match.
TEST_F(AudioProcessMatcherTest, withoutAnIdentifierOnlyTheFamilyAndTheFolderCount) {
  const std::vector<PlaybackStreamInfo> streams{stream(1, 101), stream(2, 200), stream(3, 300, "lecture", "lecture")};
  for (const std::optional<QString>& none : {std::optional<QString>(), std::optional(QString())}) {
    EXPECT_EQ(AudioProcessMatcher::matchingStreams(ownerPID, none, streams, ProcessTable::read(proc.root()), ownPID),
              (std::set<uint32_t>{1, 2}));
  }
}

// The owner /usr/bin/lecture sits in a shared folder, so 601 in /usr/bin gets no folder match and
// only the owner's own stream counts.
TEST_F(AudioProcessMatcherTest, anOwnerInASharedFolderHasNoFolderRule) {
  proc.add(600, 1, "/usr/bin/lecture");
  proc.add(601, 1, "/usr/bin/other");
  const std::vector<PlaybackStreamInfo> streams{stream(1, 600), stream(2, 601)};
  EXPECT_EQ(AudioProcessMatcher::matchingStreams(600, std::nullopt, streams, ProcessTable::read(proc.root()), ownPID),
            (std::set<uint32_t>{1}));
}

// With no readable process tree, the owner is still its own only descendant. Its stream matches,
// but child 101 and folder helper 200 cannot be recognised.
TEST_F(AudioProcessMatcherTest, anUnreadableProcessTableLeavesTheOwnerAlone) {
  const ProcessTable missing = ProcessTable::read(proc.root() + QStringLiteral("/nonexistent"));
  EXPECT_EQ(missing.descendantPIDs(ownerPID), (std::set<int32_t>{ownerPID}));
  const std::vector<PlaybackStreamInfo> streams{stream(1, ownerPID), stream(2, 101), stream(3, 200)};
  EXPECT_EQ(AudioProcessMatcher::matchingStreams(ownerPID, std::nullopt, streams, missing, ownPID),
            (std::set<uint32_t>{1}));
}

// descendantPIDs includes the root PID itself and goes down through grandchildren; a process
// without children yields only itself.
TEST_F(AudioProcessMatcherTest, descendantsAndExecutables) {
  const ProcessTable table = ProcessTable::read(proc.root());
  EXPECT_EQ(table.descendantPIDs(ownerPID), (std::set<int32_t>{ownerPID, 101, 102, ownPID}));
  EXPECT_EQ(table.descendantPIDs(300), (std::set<int32_t>{300}));
  EXPECT_EQ(table.executablePath(200), QStringLiteral("/opt/lecture/plugins/audio-helper"));
  // 500 has no exe link, so the result is nullopt rather than an empty path.
  EXPECT_EQ(table.executablePath(500), std::nullopt);
  // A program replaced while it runs is still itself.
  proc.add(700, 1, QStringLiteral("/opt/lecture/lecture (deleted)"));
  // The " (deleted)" suffix that Linux appends to a replaced executable's link is stripped from
  // the reported path.
  EXPECT_EQ(ProcessTable::read(proc.root()).executablePath(700), QStringLiteral("/opt/lecture/lecture"));
}

// As the rows show, a program in its own subdirectory gets that directory. Shared bin, lib and
// libexec directories, a file directly in /opt or /, and a relative path give nullopt.
TEST(ApplicationFolder, ownFoldersOnlyNotSharedOnes) {
  struct Row {
    const char* executable;
    std::optional<QString> folder;
  };
  const Row rows[] = {
      {"/opt/google/chrome/chrome", QStringLiteral("/opt/google/chrome")},
      {"/usr/lib/firefox-esr/firefox-esr", QStringLiteral("/usr/lib/firefox-esr")},
      {"/home/me/Apps/Zoom/zoom", QStringLiteral("/home/me/Apps/Zoom")},
      {"/usr/bin/firefox", std::nullopt},
      {"/usr/local/bin/app", std::nullopt},
      {"/home/me/.local/bin/app", std::nullopt},
      {"/usr/lib/x86_64-linux-gnu/helper", std::nullopt},
      {"/usr/libexec/helper", std::nullopt},
      {"/opt/tool", std::nullopt},
      {"/init", std::nullopt},
      {"relative", std::nullopt},
  };
  for (const Row& row : rows)
    EXPECT_EQ(AudioProcessMatcher::applicationFolder(QString::fromUtf8(row.executable)), row.folder) << row.executable;
}

}  // namespace
