# Global shortcuts: the key monitors and the actions they run.
target_sources(brivora_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardShortcutMonitors.cpp ${CMAKE_CURRENT_LIST_DIR}/KeyboardShortcutMonitors.h
  ${CMAKE_CURRENT_LIST_DIR}/QtKeyDownEvent.cpp ${CMAKE_CURRENT_LIST_DIR}/QtKeyDownEvent.h
  ${CMAKE_CURRENT_LIST_DIR}/RecentKeyPresses.cpp ${CMAKE_CURRENT_LIST_DIR}/RecentKeyPresses.h
  ${CMAKE_CURRENT_LIST_DIR}/ShortcutDispatch.cpp ${CMAKE_CURRENT_LIST_DIR}/ShortcutDispatch.h
)
