target_sources(brivora_platform PRIVATE
  camera/Camera.h
  camera/ffmpeg/FfmpegCamera.cpp camera/ffmpeg/FfmpegCamera.h
  camera/ffmpeg/FfmpegCameraInput.cpp camera/ffmpeg/FfmpegCameraInput.h
  camera/SystemCamera.cpp camera/SystemCamera.h
  camera/ffmpeg/TestPatternCamera.cpp camera/ffmpeg/TestPatternCamera.h
  camera/v4l2/V4l2Camera.cpp camera/v4l2/V4l2Camera.h
  camera/v4l2/V4l2Devices.cpp camera/v4l2/V4l2Devices.h
)
# Cameras are read through libavdevice's v4l2 and lavfi inputs.
pkg_check_modules(AVDEVICE REQUIRED IMPORTED_TARGET libavdevice)
target_link_libraries(brivora_platform PRIVATE PkgConfig::AVDEVICE PkgConfig::FFMPEG)
