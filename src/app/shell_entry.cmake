# Program start-up: the application delegate, the services it builds the
# model over, and the way out of the program.
target_sources(brivora_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BrivoraAppDelegate.cpp ${CMAKE_CURRENT_LIST_DIR}/BrivoraAppDelegate.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramServices.cpp ${CMAKE_CURRENT_LIST_DIR}/ProgramServices.h
  ${CMAKE_CURRENT_LIST_DIR}/ShellQuit.cpp ${CMAKE_CURRENT_LIST_DIR}/ShellQuit.h
)
# The entry sets FFmpeg's log level; the views' module is static, so the
# program links its plugin.
target_link_libraries(brivora PRIVATE PkgConfig::FFMPEG brivora_uiplugin)

# The program, its desktop entry and its icon.
include(GNUInstallDirs)
install(TARGETS brivora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/brivora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/brivora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
