target_sources(brivora_platform PRIVATE
  input/GlobalKeyMonitor.h
  input/HeldKeys.cpp input/HeldKeys.h
  input/KeyCodeTranslation.cpp input/KeyCodeTranslation.h
  input/ModifierKeys.cpp input/ModifierKeys.h
  input/XInputKeyMonitor.cpp input/XInputKeyMonitor.h
  input/XcbKeyboardMapping.cpp input/XcbKeyboardMapping.h
)
# Only for the text of a keysym.
pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
target_link_libraries(brivora_platform PRIVATE PkgConfig::XKBCOMMON)
# Clicks and pointer moves in every application.
target_sources(brivora_platform PRIVATE
  input/GlobalPointerMonitor.h
  input/XInputPointerMonitor.cpp input/XInputPointerMonitor.h
)
