target_sources(brivora_platform PRIVATE
  sound/SystemAudioCapture.h
)
