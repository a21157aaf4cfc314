target_sources(brivora_app_services PRIVATE
  KeyCombo.cpp KeyCombo.h
  KeyDownEvent.h
  ShortcutAction.cpp ShortcutAction.h
  ShortcutBindings.cpp ShortcutBindings.h
  ShortcutManager.cpp ShortcutManager.h
)
