target_sources(brivora_platform PRIVATE
  sound/ApplicationStreamMix.cpp sound/ApplicationStreamMix.h
  sound/CaptureSampleClock.cpp sound/CaptureSampleClock.h
  sound/DeliveryGate.h
  sound/MicrophoneDevices.h
  sound/PulseApplicationStreams.cpp sound/PulseApplicationStreams.h
  sound/PulseConnection.cpp sound/PulseConnection.h
  sound/PulseMicrophoneDevices.cpp sound/PulseMicrophoneDevices.h
  sound/PulseMicrophoneStream.cpp sound/PulseMicrophoneStream.h
  sound/PulseOwnStreams.cpp sound/PulseOwnStreams.h
  sound/PulseQuery.cpp sound/PulseQuery.h
  sound/PulseRecordStream.cpp sound/PulseRecordStream.h
  sound/PulseRequests.cpp sound/PulseRequests.h
  sound/PulseSoundServerControl.cpp sound/PulseSoundServerControl.h
  sound/PulseSoundServerProbe.cpp sound/PulseSoundServerProbe.h
  sound/PulseSpeakerVolume.cpp sound/PulseSpeakerVolume.h
  sound/PulseSystemAudioCapture.cpp sound/PulseSystemAudioCapture.h
  sound/PulseSystemAudioStream.cpp sound/PulseSystemAudioStream.h
  sound/SoundServerControl.h
  sound/SoundServerProbe.h
  sound/SpeakerVolume.h
  sound/SystemAudioCapture.h
)
target_link_libraries(brivora_platform PRIVATE PkgConfig::PULSE)
