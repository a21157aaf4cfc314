target_sources(brivora_platform PRIVATE
  media/AudioSampleBuffer.cpp media/AudioSampleBuffer.h
  media/MediaFileWriter.h
  media/PixelBuffer.cpp media/PixelBuffer.h
)
