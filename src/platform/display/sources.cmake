target_sources(brivora_platform PRIVATE
  display/OwnWindowRegistry.cpp display/OwnWindowRegistry.h
  display/ScreenCapture.h
  display/ScreenContent.h
)
