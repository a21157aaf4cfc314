target_sources(brivora_platform PRIVATE
  media/AudioEncoder.cpp media/AudioEncoder.h
  media/AudioSampleBuffer.cpp media/AudioSampleBuffer.h
  media/AudioTimeline.cpp media/AudioTimeline.h
  media/BoundedWorkQueue.cpp media/BoundedWorkQueue.h
  media/FfmpegMediaFileWriter.cpp media/FfmpegMediaFileWriter.h
  media/FfmpegStreamEncoders.cpp media/FfmpegStreamEncoders.h
  media/FfmpegSupport.cpp media/FfmpegSupport.h
  media/MediaFileWriter.h
  media/MediaTexts.cpp media/MediaTexts.h
  media/MovieContainer.cpp media/MovieContainer.h
  media/MovieMuxer.cpp media/MovieMuxer.h
  media/MovieRemuxer.cpp media/MovieRemuxer.h
  media/PacketSink.cpp media/PacketSink.h
  media/PixelBuffer.cpp media/PixelBuffer.h
  media/ReservedFile.cpp media/ReservedFile.h
  media/StreamEncoders.h
  media/VideoEncoder.cpp media/VideoEncoder.h
)
# libyuv ships no pkg-config file.
target_link_libraries(brivora_platform PRIVATE PkgConfig::FFMPEG yuv)

# The sound of recordings for speech recognition.
target_sources(brivora_platform PRIVATE media/AudioTrackReader.cpp media/AudioTrackReader.h)

# Still pictures of videos and animated GIFs.
target_sources(brivora_platform PRIVATE
  media/FilterGraph.cpp media/FilterGraph.h
  media/GifWriter.cpp media/GifWriter.h
  media/VideoDecoder.cpp media/VideoDecoder.h
  media/VideoFrameReader.cpp media/VideoFrameReader.h
)
target_link_libraries(brivora_platform PRIVATE PkgConfig::FFMPEG)
