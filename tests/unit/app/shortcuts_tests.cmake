brivora_add_test(shortcut_unit_tests
  SOURCES
    KeyCodeTranslationTest.cpp
    KeyComboTest.cpp
    ShortcutActionTest.cpp
    ShortcutBindingsTest.cpp
    ShortcutManagerTest.cpp
  LIBS brivora_app_services
)
