#pragma once

#include "platform/sound/SoundServerControl.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

// Finds the playback streams that belong to the application of a picked
// window: its sound may come from the window's process, from its child
// processes, from helpers installed in the application's own folder, or
// from streams that name the application.
namespace AudioProcessMatcher {

// The processes of one /proc tree (the real one, or a test's).
class ProcessTable {
 public:
  // An unreadable tree gives an empty table: each process is then alone.
  static ProcessTable read(const QString& procRoot = QStringLiteral("/proc"));

  // The root and everything descended from it.
  std::set<int32_t> descendantPIDs(int32_t rootPID) const;
  // Where the process runs from; none when it cannot be read (another
  // user's process, one that is gone).
  std::optional<QString> executablePath(int32_t pid) const;

 private:
  QString root_;
  std::unordered_map<int32_t, std::vector<int32_t>> children_;
};

// The folder an application was installed into, when its executable lives in
// a folder of its own (/opt/google/chrome, /usr/lib/firefox-esr); none for a
// folder that many programs share (/usr/bin, ~/.local/bin, /usr/lib/<arch>).
std::optional<QString> applicationFolder(const QString& executablePath);

// Indices of the streams of the owner's application: those of the owner and
// its descendants, those of processes that run from inside the owner's
// application folder, and those whose application id or process binary is
// the application identifier or one nested under it ("name" or "name.x",
// ignoring case). This program's own streams (ownPID, or marked) never match.
std::set<uint32_t> matchingStreams(int32_t ownerPID, const std::optional<QString>& applicationID,
                                   const std::vector<PlaybackStreamInfo>& streams, const ProcessTable& processes,
                                   int32_t ownPID);

}  // namespace AudioProcessMatcher
