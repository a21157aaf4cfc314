# Menus, the tray icon and the secondary windows.
target_sources(brivora_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MainMenuKeys.cpp ${CMAKE_CURRENT_LIST_DIR}/MainMenuKeys.h
  ${CMAKE_CURRENT_LIST_DIR}/TrayIcon.cpp ${CMAKE_CURRENT_LIST_DIR}/TrayIcon.h
  ${CMAKE_CURRENT_LIST_DIR}/SecondaryWindow.cpp ${CMAKE_CURRENT_LIST_DIR}/SecondaryWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/SecondaryWindowSpecs.cpp ${CMAKE_CURRENT_LIST_DIR}/SecondaryWindowSpecs.h
  ${CMAKE_CURRENT_LIST_DIR}/SecondaryWindows.cpp ${CMAKE_CURRENT_LIST_DIR}/SecondaryWindows.h
)
