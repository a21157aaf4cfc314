#pragma once

#include "platform/sound/SoundServerControl.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

// How one application is recorded at full level while the user hears it at
// the listening volume, on a sound server whose system-audio capture is the
// default output's monitor (PulseAudio has no process taps, and a monitor
// carries everything played to its sink, our own listening copy included):
//
//   application streams ──> brivora_isolated ──monitor──> rings ──> mixer (full level)
//                                                      └─> listening copy ──> real output (listening volume)
//   every other stream ───> brivora_others (the default) ──monitor──> system-audio capture (own levels)
//                                                      └─> loopback ──> real output (100 %)
//
// The real output's monitor, the only place where the listening copy is
// heard, is not recorded while this routing stands: the capture follows the
// default output, which is brivora_others. So the recording holds the
// application once (from the rings, which the mixer adds to the system audio)
// and everything else once (from brivora_others), and our playback never
// comes back into it. Streams that follow the default output are carried to
// brivora_others and back by the server itself; new ones land there and are
// sorted from there; a stream pinned to the real output is moved to
// brivora_others, or it would be heard but not recorded. The listening copy
// is a stream of ours rather than a loopback, so that its level can glide.
//
// Both sinks and the loopback are modules of the server, left behind if this
// program dies; they are found again by their names and swept at the next
// start. The loopback outlives us too, so until then everything but the
// application is still heard.
//
// All calls come from one thread (the isolator's control queue).
class IsolationRouting {
 public:
  static const QString isolatedSinkName;
  static const QString othersSinkName;
  static QString monitorOf(const QString& sinkName) { return sinkName + QStringLiteral(".monitor"); }

  explicit IsolationRouting(SoundServerControl& server);

  // Loads both sinks and the loopback to the current default output, the
  // real one, after sweeping what an earlier run left. On failure nothing
  // stays loaded.
  bool load(QString& error);
  // The output the user hears, as it was when loaded.
  const QString& realOutput() const { return realOutput_; }

  // Makes brivora_others the default output and sorts the streams.
  bool switchOver(const std::vector<PlaybackStreamInfo>& streams, const std::set<uint32_t>& isolated, QString& error);
  // Sorts the streams: the isolated ones onto brivora_isolated, ones that no
  // longer are back where they came from, the rest of the real output's onto
  // brivora_others. Streams that refuse to move are named in the result.
  std::vector<uint32_t> sort(const std::vector<PlaybackStreamInfo>& streams, const std::set<uint32_t>& isolated);

  // Our modules are loaded and brivora_others is still the default: false
  // once the real output went away or the user picked another default.
  bool isIntact();

  // Gives the real output back its place as the default (unless the user
  // picked another one meanwhile) and moves every stream on our sinks to
  // where it came from, or to the default when that output is gone.
  void restore();
  // Unloads our modules, the loopback first.
  void unload();

  // Restores and unloads what an earlier run of this program left loaded.
  static void sweepLeftovers(SoundServerControl& server);

 private:
  QString originOf(const PlaybackStreamInfo& stream) const;

  SoundServerControl& server_;
  QString realOutput_;
  std::vector<uint32_t> loadedModules_;  // in load order
  std::map<uint32_t, QString> origins_;  // stream index -> sink it was moved from
};
