target_sources(brivora_platform PRIVATE
  sound/pulse/ApplicationStreamMix.cpp sound/pulse/ApplicationStreamMix.h
  sound/pulse/CaptureSampleClock.cpp sound/pulse/CaptureSampleClock.h
  sound/pulse/DeliveryGate.h
  sound/MicrophoneDevices.h
  sound/pulse/PulseApplicationStreams.cpp sound/pulse/PulseApplicationStreams.h
  sound/pulse/PulseConnection.cpp sound/pulse/PulseConnection.h
  sound/pulse/PulseMicrophoneDevices.cpp sound/pulse/PulseMicrophoneDevices.h
  sound/pulse/PulseMicrophoneStream.cpp sound/pulse/PulseMicrophoneStream.h
  sound/pulse/PulseOwnStreams.cpp sound/pulse/PulseOwnStreams.h
  sound/pulse/PulseQuery.cpp sound/pulse/PulseQuery.h
  sound/pulse/PulseRecordStream.cpp sound/pulse/PulseRecordStream.h
  sound/pulse/PulseRequests.cpp sound/pulse/PulseRequests.h
  sound/pulse/PulseSoundServerControl.cpp sound/pulse/PulseSoundServerControl.h
  sound/pulse/PulseSoundServerProbe.cpp sound/pulse/PulseSoundServerProbe.h
  sound/pulse/PulseSpeakerVolume.cpp sound/pulse/PulseSpeakerVolume.h
  sound/pulse/PulseSystemAudioCapture.cpp sound/pulse/PulseSystemAudioCapture.h
  sound/pulse/PulseSystemAudioStream.cpp sound/pulse/PulseSystemAudioStream.h
  sound/SoundServerControl.h
  sound/SoundServerProbe.h
  sound/SpeakerVolume.h
  sound/SystemAudioCapture.h
)
target_link_libraries(brivora_platform PRIVATE PkgConfig::PULSE)
