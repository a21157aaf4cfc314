target_sources(brivora_platform PRIVATE
  media/ffmpeg/AudioEncoder.cpp media/ffmpeg/AudioEncoder.h
  media/ffmpeg/EncoderMemory.cpp media/ffmpeg/EncoderMemory.h
  media/AudioSampleBuffer.cpp media/AudioSampleBuffer.h
  media/AudioTimeline.cpp media/AudioTimeline.h
  media/ffmpeg/FfmpegMediaFileWriter.cpp media/ffmpeg/FfmpegMediaFileWriter.h
  media/ffmpeg/FfmpegStreamEncoders.cpp media/ffmpeg/FfmpegStreamEncoders.h
  media/ffmpeg/FfmpegSupport.cpp media/ffmpeg/FfmpegSupport.h
  media/MediaFileWriter.h
  media/ffmpeg/MediaTexts.cpp media/ffmpeg/MediaTexts.h
  media/ffmpeg/MovieContainer.cpp media/ffmpeg/MovieContainer.h
  media/ffmpeg/MovieMuxer.cpp media/ffmpeg/MovieMuxer.h
  media/ffmpeg/MovieRemuxer.cpp media/ffmpeg/MovieRemuxer.h
  media/ffmpeg/PacketSink.cpp media/ffmpeg/PacketSink.h
  media/ffmpeg/PictureConverter.cpp media/ffmpeg/PictureConverter.h
  media/ffmpeg/PreparedVideoTrack.cpp media/ffmpeg/PreparedVideoTrack.h
  media/ffmpeg/VideoTrackStock.cpp media/ffmpeg/VideoTrackStock.h
  media/PixelBuffer.cpp media/PixelBuffer.h
  media/RecyclingPool.h
  media/ReservedFile.cpp media/ReservedFile.h
  media/StreamEncoders.h
  media/ffmpeg/VideoEncoder.cpp media/ffmpeg/VideoEncoder.h
  media/ffmpeg/VideoEncoderChoice.cpp media/ffmpeg/VideoEncoderChoice.h
  media/ffmpeg/X264Threads.cpp media/ffmpeg/X264Threads.h
)
# libyuv ships no pkg-config file.
target_link_libraries(brivora_platform PRIVATE PkgConfig::FFMPEG yuv)

# The sound of recordings for speech recognition.
target_sources(brivora_platform PRIVATE
  media/AudioTrackReader.h media/ffmpeg/FfmpegAudioTrackReader.cpp media/ffmpeg/FfmpegAudioTrackReader.h
)

# Still pictures of videos and animated GIFs.
target_sources(brivora_platform PRIVATE
  media/ffmpeg/FilterGraph.cpp media/ffmpeg/FilterGraph.h
  media/ffmpeg/GifWriter.cpp media/GifWriter.h
  media/ffmpeg/VideoDecoder.cpp media/ffmpeg/VideoDecoder.h
  media/ffmpeg/VideoFrameReader.cpp media/VideoFrameReader.h
)
target_link_libraries(brivora_platform PRIVATE PkgConfig::FFMPEG)

# Copies of a stretch of a recording, for the library's trim.
target_sources(brivora_platform PRIVATE
  media/MovieRangeCopier.h
  media/ffmpeg/FfmpegMovieRangeCopier.cpp media/ffmpeg/FfmpegMovieRangeCopier.h
  media/ffmpeg/MovieEditListEnd.cpp media/ffmpeg/MovieEditListEnd.h
  media/ffmpeg/RangeTrack.cpp media/ffmpeg/RangeTrack.h
  media/ffmpeg/ReencodedTrack.cpp media/ffmpeg/ReencodedTrack.h
)
