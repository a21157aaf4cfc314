target_sources(brivora_platform PRIVATE
  input/GlobalKeyMonitor.h
  input/KeyDownEvent.h
  input/x11/HeldKeys.cpp input/x11/HeldKeys.h
  input/x11/KeyCodeTranslation.cpp input/x11/KeyCodeTranslation.h
  input/x11/ModifierKeys.cpp input/x11/ModifierKeys.h
  input/x11/XInputKeyMonitor.cpp input/x11/XInputKeyMonitor.h
  input/x11/XcbKeyboardMapping.cpp input/x11/XcbKeyboardMapping.h
)
# Only for the text of a keysym.
pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
target_link_libraries(brivora_platform PRIVATE PkgConfig::XKBCOMMON)
# Clicks and pointer moves in every application.
target_sources(brivora_platform PRIVATE
  input/GlobalPointerMonitor.h
  input/x11/XInputPointerMonitor.cpp input/x11/XInputPointerMonitor.h
)
