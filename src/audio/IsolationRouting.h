#pragma once

#include "platform/sound/SoundServerControl.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

// How one application is recorded at full level while the user hears it at
// the listening volume, on a sound server without process taps:
//
//   the application's streams ──> brivora_isolated (a null sink at 100 %) ──monitor──> two taps
//        the recording's tap ──> recording bridge ──> the recording mix (full level)
//        the isolator's tap ──> listening bridge ──> listening copy ──> real output (listening volume)
//   every other stream ─────────> real output, untouched
//
// The recording's tap runs over the system audio's own connection
// (IsolationTapHost), the listening copy's over the isolator's.
//
// Only the application's streams that play to the real output (the default
// output) move. The default output, every other application's streams and
// every recording of the real output's monitor (another recorder, a call)
// stay where they are: such a recording keeps hearing every application,
// this one at the listening level, as the user does. System audio is
// recorded per application stream before the real output's volume and
// without our own streams (PulseSystemAudioStream), so it holds neither the
// listening copy nor the isolated application, which the recording mix adds
// once from its tap; and the speaker volume, which stays the real output's,
// changes only what is heard. The taps and their readers are paced by two
// different outputs' clocks, which the bridges (ClockBridge) reconcile.
//
// The null sink is a module of the server, left behind if this program dies
// with the application still on it; the next start finds it by its name,
// moves what plays there back to the default output and unloads it.
//
// All calls come from one thread (the isolator's control queue).
class IsolationRouting {
 public:
  static const QString isolatedSinkName;
  static QString monitorOf(const QString& sinkName) { return sinkName + QStringLiteral(".monitor"); }

  explicit IsolationRouting(SoundServerControl& server);

  // Loads brivora_isolated next to the current default output, the real
  // one, after sweeping what an earlier run left. On failure nothing stays
  // loaded.
  bool load(QString& error);
  // The output the user hears, as it was when loaded.
  const QString& realOutput() const { return realOutput_; }

  // Moves the isolated streams that play to the real output onto
  // brivora_isolated, and streams there that no longer are isolated back.
  // Isolated streams that refuse to move are named in the result.
  std::vector<uint32_t> sort(const std::vector<PlaybackStreamInfo>& streams, const std::set<uint32_t>& isolated);

  // Our sink is loaded and the real output is still the default: false once
  // it went away or the user picked another output.
  bool isIntact();

  // Moves every stream on brivora_isolated back to the default output.
  void restore();
  void unload();

  // Restores and unloads what an earlier run of this program left loaded.
  static void sweepLeftovers(SoundServerControl& server);

 private:
  static std::optional<QString> outputToReturnTo(SoundServerControl& server, const QString& realOutput);
  static void moveBack(SoundServerControl& server, const QString& destination);

  SoundServerControl& server_;
  QString realOutput_;
  std::optional<uint32_t> module_;
};
