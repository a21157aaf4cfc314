target_sources(brivora_platform PRIVATE
  sound/CaptureSampleClock.cpp sound/CaptureSampleClock.h
  sound/DeliveryGate.h
  sound/PulseConnection.cpp sound/PulseConnection.h
  sound/PulseSystemAudioCapture.cpp sound/PulseSystemAudioCapture.h
  sound/PulseSystemAudioStream.cpp sound/PulseSystemAudioStream.h
  sound/SystemAudioCapture.h
)
target_link_libraries(brivora_platform PRIVATE PkgConfig::PULSE)
