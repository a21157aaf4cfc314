#pragma once

class SpeakerVolume;

// The volume of the speakers, that is of the sound server's default output,
// as the speaker slider shows and sets it: 0 to 1, 0 while muted. Holds no
// state: every call asks the server afresh, so changes made elsewhere show
// at the next call. Synchronous and bounded in time; callable from any
// thread.
class SystemSpeakerVolumeController {
 public:
  explicit SystemSpeakerVolumeController(SpeakerVolume& speaker);

  // 0.5 when there is no server or no output.
  float getVolume() const;
  // At 0.005 and below it mutes and leaves the volume as it was, so that
  // unmuting brings it back. Nothing without a server or an output.
  void setVolume(float volume) const;

 private:
  SpeakerVolume& speaker_;
};
