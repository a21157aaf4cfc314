#pragma once

#include <span>
#include <string>
#include <vector>

// How whole a steady tone came through a recording, among other steady tones
// whose frequencies are multiples of 40 Hz (at 48 kHz): every 5 ms, each
// tone's amplitude and phase are measured over the 25 ms around (whole
// periods of every such tone, so they are told apart exactly), and the tones
// so measured are taken out of the signal.
//  - A skip or a splice (sound cut out or repeated, silence inserted) moves
//    the phase of every later sample: the phase 25 ms on differs from the
//    phase here by more than 20 degrees. (A cut of whole 25 ms periods
//    leaves every such tone as it was, and cannot be seen.)
//  - A dropout (sound replaced by silence) leaves the phase alone but not
//    the signal: what is left once the measured tones are taken out reaches
//    a quarter of their amplitude, where the tones have the same level just
//    before and just after.
// A phase is only compared where the tone is loud enough to have one (a
// tenth of `audibleAmplitude`); a change of level, which a volume change
// makes, is no break.
struct ToneContinuity {
  struct Tone {
    double frequency = 0;
    double typicalAmplitude = 0;  // the median of its 25 ms measures
    int phaseJumps = 0;           // each counted once, however long it lasts
  };
  std::vector<Tone> tones;
  int dropouts = 0;  // each counted once
  // Where the first break was, in seconds from the start; -1 when none.
  double firstBreakSeconds = -1;

  int breaks() const;
  // Each tone's jumps, the dropouts and where the first break was, for a
  // failure message.
  std::string described() const;

  static ToneContinuity of(std::span<const float> samples, const std::vector<double>& frequencies,
                           double audibleAmplitude, double sampleRate = 48'000);
};
