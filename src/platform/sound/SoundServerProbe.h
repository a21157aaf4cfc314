#pragma once

// Whether the sound server answers now. Linux has no per-application
// microphone permission: any client the server accepts may record.
class SoundServerProbe {
 public:
  virtual ~SoundServerProbe() = default;
  // Bounded in time; safe from any thread.
  virtual bool answers() = 0;
};
