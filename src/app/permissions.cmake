# The permission manager: screen and microphone access, the desktop's
# settings panels, relaunching.
target_sources(brivora_app_services PRIVATE
  PermissionManager.cpp PermissionManager.h
  PermissionServices.cpp PermissionServices.h
  PermissionTexts.cpp PermissionTexts.h
  ScreenCaptureCheck.cpp ScreenCaptureCheck.h
)
