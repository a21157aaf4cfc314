#pragma once

// What the sound server offers for recording a voice now. Linux has no
// per-application microphone permission: any client the server accepts may
// record, so the microphone is ready when the server answers and has an
// input to record.
enum class VoiceInput {
  noServer,      // the server does not answer
  noMicrophone,  // it answers, but its only inputs replay its outputs
  available,     // at least one input that is not the monitor of an output
};

class SoundServerProbe {
 public:
  virtual ~SoundServerProbe() = default;
  // Bounded in time; safe from any thread.
  virtual VoiceInput voiceInput() = 0;
};
