target_sources(brivora_platform PRIVATE
  camera/Camera.h
  camera/FfmpegCamera.cpp camera/FfmpegCamera.h
  camera/FfmpegCameraInput.cpp camera/FfmpegCameraInput.h
  camera/SystemCamera.cpp camera/SystemCamera.h
  camera/TestPatternCamera.cpp camera/TestPatternCamera.h
  camera/V4l2Camera.cpp camera/V4l2Camera.h
  camera/V4l2Devices.cpp camera/V4l2Devices.h
)
# Cameras are read through libavdevice's v4l2 and lavfi inputs.
pkg_check_modules(AVDEVICE REQUIRED IMPORTED_TARGET libavdevice)
target_link_libraries(brivora_platform PRIVATE PkgConfig::AVDEVICE PkgConfig::FFMPEG)
